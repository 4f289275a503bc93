// "LaserAdditive": a beam added to what is behind it. _Color x the mask _Mask, whose
// scale/offset come from the material and which also scrolls _Speed units per second along
// the beam; the beam fades out toward both long edges of the ribbon.

uniform mat4 tb_Model;
uniform mat4 tb_ViewProj;
uniform float tb_Time;
uniform vec4 _Mask_ST;
uniform float _Speed;

VARYING vec2 v_mask;
VARYING float v_across;

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;

void main() {
    v_mask = a_uv * _Mask_ST.xy + _Mask_ST.zw + vec2(_Speed * tb_Time, 0.0);
    v_across = a_uv.y;
    gl_Position = tb_ViewProj * (tb_Model * vec4(a_position, 1.0));
}
#endif

#ifdef FRAGMENT
uniform vec4 _Color;
uniform sampler2D _Mask;
out vec4 o_color;

void main() {
    float edge = 1.0 - abs(v_across * 2.0 - 1.0);
    float core = smoothstep(0.0, 0.6, edge);
    vec4 mask = texture(_Mask, v_mask);
    o_color = vec4(_Color.rgb * mask.rgb, _Color.a * mask.a * core);
}
#endif

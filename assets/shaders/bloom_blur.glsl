// A separable Gaussian blur of the glow along tb_Direction (one texel of the glow buffer):
// nine texels in five filtered taps.

uniform vec2 tb_Direction;

VARYING vec2 v_uv;

#ifdef VERTEX
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D tb_Texture;
out vec4 o_color;

void main() {
    vec2 near = tb_Direction * 1.3846153846;
    vec2 far = tb_Direction * 3.2307692308;
    vec3 c = texture(tb_Texture, v_uv).rgb * 0.2270270270 +
             (texture(tb_Texture, v_uv + near).rgb + texture(tb_Texture, v_uv - near).rgb) *
                 0.3162162162 +
             (texture(tb_Texture, v_uv + far).rgb + texture(tb_Texture, v_uv - far).rgb) *
                 0.0702702703;
    o_color = vec4(c, 1.0);
}
#endif

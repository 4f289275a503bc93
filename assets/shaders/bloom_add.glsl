// The glow, stretched over the whole frame and added to it; the blend weighs it by the
// frame's alpha (1 - glow), so it lights what is around a lamp and leaves the lamp's own
// colour as it is.

uniform float tb_Strength;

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

void main() { o_color = vec4(texture(tb_Texture, v_uv).rgb * tb_Strength, 1.0); }
#endif

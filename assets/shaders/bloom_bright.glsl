// The glow's first pass, the blur across: the frame shrunk to the glow's size (tb_Texture)
// keeps only what glows. Its alpha holds 1 - the glow of what was drawn there (lit lamps), so
// bright paint and highlights never bloom. Nine texels in five filtered taps; weighed per
// tap, so a lamp's colour is not dimmed by the dark around it.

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

vec3 Glow(vec2 at) {
    vec4 c = texture(tb_Texture, at);
    return c.rgb * (1.0 - c.a);
}

void main() {
    vec2 near = tb_Direction * 1.3846153846;
    vec2 far = tb_Direction * 3.2307692308;
    vec3 c = Glow(v_uv) * 0.2270270270 + (Glow(v_uv + near) + Glow(v_uv - near)) * 0.3162162162 +
             (Glow(v_uv + far) + Glow(v_uv - far)) * 0.0702702703;
    o_color = vec4(c, 1.0);
}
#endif

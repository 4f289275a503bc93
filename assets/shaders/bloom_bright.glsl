// The glow's first pass: the frame at half size (tb_Texture) shrunk further, keeping what
// glows: its alpha holds 1 - the glow of what was drawn there (lit lamps), so bright paint
// and highlights never bloom. Four filtered taps tb_Spread texels apart average the
// half-size pixels under each output one.

uniform vec2 tb_TexelSize;  // of the half-size frame
uniform float tb_Spread;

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
    vec2 d = tb_TexelSize * tb_Spread;
    vec4 a = texture(tb_Texture, v_uv + vec2(-d.x, -d.y));
    vec4 b = texture(tb_Texture, v_uv + vec2(d.x, -d.y));
    vec4 c = texture(tb_Texture, v_uv + vec2(-d.x, d.y));
    vec4 e = texture(tb_Texture, v_uv + vec2(d.x, d.y));
    // Glow is weighed per tap, so a lamp's colour is not dimmed by the dark around it.
    vec3 lamps = (a.rgb * (1.0 - a.a) + b.rgb * (1.0 - b.a) + c.rgb * (1.0 - c.a) +
                  e.rgb * (1.0 - e.a)) * 0.25;
    o_color = vec4(lamps, 1.0);
}
#endif

// The 2D layer: quads in screen pixels (origin lower-left), vertex colour x texture.

uniform vec2 tb_Screen;

VARYING vec2 v_uv;
VARYING vec4 v_color;

#ifdef VERTEX
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / tb_Screen * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D tb_Texture;
out vec4 o_color;

void main() { o_color = v_color * texture(tb_Texture, v_uv); }
#endif

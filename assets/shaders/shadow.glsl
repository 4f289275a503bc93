// Depth of shadow casters as the directional light sees them.

uniform mat4 tb_Model;
uniform mat4 tb_ViewProj;

#ifdef VERTEX
layout(location = 0) in vec3 a_position;

void main() { gl_Position = tb_ViewProj * (tb_Model * vec4(a_position, 1.0)); }
#endif

#ifdef FRAGMENT
void main() {}
#endif

// Light added around lit lamps (a soft round pool) and the glass's reflections of the room's
// strip lights (soft-edged bands fading at their ends). uv runs -1..1 over each quad.

uniform mat4 tb_ViewProj;

VARYING vec2 v_uv;
VARYING vec4 v_color;

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = tb_ViewProj * vec4(a_position, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 o_color;

void main() {
    float halo = max(1.0 - dot(v_uv, v_uv), 0.0);
    halo *= halo;
    float along = v_uv.x * v_uv.x;
    float streak = (1.0 - v_uv.y * v_uv.y) * (1.0 - along * along * along);
    o_color = vec4(v_color.rgb * mix(streak, halo, v_color.a), 1.0);
}
#endif

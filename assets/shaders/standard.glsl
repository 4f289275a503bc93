// Surfaces of "Standard", "Cutout", "Transparent" (lit) and "Unlit", "Additive" (UNLIT).
// Lighting is done in world space: Lambert diffuse plus a Blinn-Phong highlight whose
// sharpness and strength follow _Glossiness, from the directional light and up to
// MAX_POINT_LIGHTS point lights. VERTEXLIT lights per vertex (what stands still is drawn
// this way at most quality levels: a pixel then costs one texture read); SHADOWS darkens the
// directional light with the shadow map per pixel, in either path; REFLECT mirrors a drawn
// environment per pixel (chrome ball, metal rails); GLOWMASK (opaque surfaces, when lamps
// bloom) writes 1 - the surface's glow (_GlowColor, or _EmissionColor) into alpha;
// NOTEXTURE skips the main texture of materials that have none.
// The renderer puts the version line and the variant defines in front of this file.

#define MAX_POINT_LIGHTS 8

uniform mat4 tb_Model;
uniform mat4 tb_ViewProj;
uniform mat3 tb_NormalMatrix;
uniform vec3 tb_CameraPos;
uniform vec4 tb_PointPos[MAX_POINT_LIGHTS];    // xyz position, w range
uniform vec4 tb_PointColor[MAX_POINT_LIGHTS];  // colour x intensity
uniform int tb_PointCount;
uniform vec3 tb_DirDirection;                  // the way the light travels
uniform vec3 tb_DirColor;                      // black without a directional light

uniform vec4 _Color;
uniform vec4 _MainTex_ST;
uniform float _Glossiness;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
uniform vec4 _AmbientLight;
uniform vec4 _ShadowColor;
uniform float _LightmapOpacity;
uniform float _Metallic;
uniform vec4 _GlowColor;

VARYING vec3 v_worldPos;
VARYING vec3 v_normal;
VARYING vec2 v_uv;
#ifdef VERTEXLIT
VARYING vec3 v_dirDiffuse;
VARYING vec3 v_dirSpecular;
VARYING vec3 v_diffuse;
VARYING vec3 v_specular;
#endif
#ifdef SHADOWS
uniform mat4 tb_ShadowMatrix;
uniform vec4 tb_ShadowParams;  // x strength, y texel size, z soft (0 or 1), w depth bias
VARYING vec4 v_shadowPos;
#endif

#ifdef REFLECT
// The room a metal surface mirrors, drawn rather than stored: a violet night sky above, the
// blue playfield and the cabinet's warm light below, two strip lights overhead. With ENVMAP
// the views taken from the scene replace it wherever they show something (alpha 1); the strip
// lights shine on top.
#ifdef ENVMAP
uniform samplerCube tb_Environment;
#endif
vec3 Environment(vec3 R) {
    float up = R.y;
    vec3 sky = mix(vec3(0.78, 0.72, 0.86), vec3(0.30, 0.24, 0.50), clamp(up * 1.4, 0.0, 1.0));
    vec3 ground = mix(vec3(0.62, 0.50, 0.38), vec3(0.22, 0.26, 0.45), clamp(-up * 2.0, 0.0, 1.0));
    vec3 env = up >= 0.0 ? sky : ground;
    env += vec3(1.0, 0.95, 0.85) * smoothstep(0.06, 0.0, abs(up - 0.05)) * 0.6;
#ifdef ENVMAP
    vec4 seen = texture(tb_Environment, R);
    env = mix(env, seen.rgb, seen.a);
#endif
    float strip = max(dot(R, normalize(vec3(0.4, 0.85, -0.35))), 0.0);
    float strip2 = max(dot(R, normalize(vec3(-0.5, 0.8, 0.3))), 0.0);
    env += vec3(2.2, 2.1, 2.0) * (pow(strip, 40.0) + 0.8 * pow(strip2, 30.0));
    return env;
}
#endif

// Falls to zero at the light's range.
float Attenuation(float d, float range) {
    float x = clamp(1.0 - (d * d) / (range * range), 0.0, 1.0);
    return x * x;
}

// The directional light's part (`dir*`, unshadowed) and the point lights' part.
void Lighting(vec3 P, vec3 N, vec3 V, out vec3 dirDiffuse, out vec3 dirSpecular,
              out vec3 diffuse, out vec3 specular) {
    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float shininess = exp2(10.0 * gloss + 1.0);
    float strength = gloss * 0.5;
    vec3 L = -tb_DirDirection;
    float nl = max(dot(N, L), 0.0);
    dirDiffuse = tb_DirColor * nl;
    dirSpecular = tb_DirColor * (nl > 0.0 ? pow(max(dot(N, normalize(L + V)), 0.0), shininess) : 0.0) *
                  strength;
    diffuse = vec3(0.0);
    specular = vec3(0.0);
    for (int i = 0; i < MAX_POINT_LIGHTS; ++i) {
        if (i >= tb_PointCount) break;
        vec3 toLight = tb_PointPos[i].xyz - P;
        float d = length(toLight);
        vec3 Lp = toLight / max(d, 1e-4);
        float att = Attenuation(d, tb_PointPos[i].w);
        float npl = max(dot(N, Lp), 0.0);
        diffuse += tb_PointColor[i].rgb * npl * att;
        if (npl > 0.0) {
            specular += tb_PointColor[i].rgb * pow(max(dot(N, normalize(Lp + V)), 0.0), shininess) *
                        strength * att;
        }
    }
}

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

void main() {
    vec4 world = tb_Model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = normalize(tb_NormalMatrix * a_normal);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifdef SHADOWS
    v_shadowPos = tb_ShadowMatrix * world;
#endif
#ifdef VERTEXLIT
    Lighting(world.xyz, v_normal, normalize(tb_CameraPos - world.xyz), v_dirDiffuse, v_dirSpecular,
             v_diffuse, v_specular);
#endif
    gl_Position = tb_ViewProj * world;
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
#ifdef SHADOWS
uniform highp sampler2DShadow tb_ShadowMap;

float ShadowTerm() {
    vec3 c = v_shadowPos.xyz / v_shadowPos.w;
    if (c.z >= 1.0 || c.x < 0.0 || c.y < 0.0 || c.x > 1.0 || c.y > 1.0) return 1.0;
    float depth = c.z - tb_ShadowParams.w;
    float s = 0.0;
    if (tb_ShadowParams.z > 0.5) {
        // Each lookup already blends the 2x2 texels around it (linear compare), so four
        // lookups three quarters of a texel out soften the edge over about four texels.
        float d = 0.75 * tb_ShadowParams.y;
        s = texture(tb_ShadowMap, vec3(c.xy + vec2(-d, -d), depth));
        s += texture(tb_ShadowMap, vec3(c.xy + vec2(d, -d), depth));
        s += texture(tb_ShadowMap, vec3(c.xy + vec2(-d, d), depth));
        s += texture(tb_ShadowMap, vec3(c.xy + vec2(d, d), depth));
        s *= 0.25;
    } else {
        s = texture(tb_ShadowMap, vec3(c.xy, depth));
    }
    return mix(1.0, s, tb_ShadowParams.x);
}
#endif

out vec4 o_color;

void main() {
#ifdef NOTEXTURE
    vec4 albedo = _Color;
#else
    vec4 albedo = texture(_MainTex, v_uv) * _Color;
#endif
#ifdef ALPHATEST
    if (albedo.a < _Cutoff) discard;
#endif
#ifdef UNLIT
    vec3 rgb = albedo.rgb;
#else
    vec3 dirDiffuse, dirSpecular, diffuse, specular;
#ifdef VERTEXLIT
    dirDiffuse = v_dirDiffuse;
    dirSpecular = v_dirSpecular;
    diffuse = v_diffuse;
    specular = v_specular;
#else
    vec3 N = normalize(v_normal);
    if (!gl_FrontFacing) N = -N;
    Lighting(v_worldPos, N, normalize(tb_CameraPos - v_worldPos), dirDiffuse, dirSpecular, diffuse,
             specular);
#endif
    float lit = 1.0;
#ifdef SHADOWS
    lit = ShadowTerm();
#endif
    diffuse += dirDiffuse * mix(_ShadowColor.rgb, vec3(1.0), lit);
    specular += dirSpecular * lit;
    vec3 base = albedo.rgb;
#ifdef PREMULTIPLY
    base *= albedo.a;
#endif
    vec3 rgb = base * (_AmbientLight.rgb * _LightmapOpacity + diffuse) + specular;
#ifdef REFLECT
    {
        vec3 Nr = normalize(v_normal);
        if (!gl_FrontFacing) Nr = -Nr;
        vec3 Vr = normalize(tb_CameraPos - v_worldPos);
        vec3 R = reflect(-Vr, Nr);
        float metal = clamp(_Metallic, 0.0, 1.0);
        // Grazing views mirror more, as polished metal and glass do.
        float fresnel = metal + (1.0 - metal) * pow(1.0 - max(dot(Nr, Vr), 0.0), 5.0);
        rgb = mix(rgb, Environment(R) * mix(vec3(1.0), base, 0.5) * (0.4 + 0.6 * lit), fresnel);
    }
#endif
#endif
#ifdef EMISSION
    rgb += _EmissionColor.rgb;
#endif
#ifdef GLOWMASK
    float glow = max(_GlowColor.r, max(_GlowColor.g, _GlowColor.b));
#ifdef EMISSION
    glow = max(glow, max(_EmissionColor.r, max(_EmissionColor.g, _EmissionColor.b)));
#endif
    o_color = vec4(rgb, 1.0 - clamp(glow, 0.0, 1.0));
#else
    o_color = vec4(rgb, albedo.a);
#endif
}
#endif

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Name.h"

namespace platform {

// Blend factor codes, as materials store them in "_SrcBlend" and "_DstBlend".
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

// Render queues: lower draws first; from kTransparentFirst up, objects are sorted back to front.
namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kTransparentFirst = 2501;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace render_queue

// A named way of drawing a surface. The shaders:
//   "Standard"      lit (directional light with shadows, point lights), opaque, queue 2000
//   "Unlit"         colour x texture, opaque, queue 2000
//   "Cutout"        lit, fragments with alpha below "_Cutoff" are dropped, queue 2450
//   "Transparent"   lit, alpha blended, no depth write, queue 3000
//   "Additive"      unlit, added to what is behind, no depth write, queue 3000
//   "LaserAdditive" additive beam: "_Color" x the mask "_Mask" (scale/offset from the
//                   material, plus a scroll of "_Speed" per second along u), queue 3000
// Every shader reads "_Color" and "_MainTex"; lit ones also "_Glossiness" (0..1 shine) and,
// with keyword "_EMISSION", add "_EmissionColor". Keywords "_ALPHATEST_ON" (cut by "_Cutoff")
// and "_ALPHAPREMULTIPLY_ON" work on every lit or unlit shader. A material's "_SrcBlend",
// "_DstBlend" (BlendFactor codes), "_ZWrite" (0/1) and "_Cull" (0 off, 1 front, 2 back)
// override the shader's own state. An opaque surface with "_GlowColor" (not black), or an
// emissive one without it, is a lit lamp: it sheds a soft pool of that colour (or of its
// emission) around it, or blooms, at the quality levels that draw lamp light.
//
// Global properties, read when a material does not set the same name:
//   "_AmbientLight"    colour of the light that reaches every surface (default 0.3 grey)
//   "_ShadowColor"     colour that shadowed parts of lit surfaces keep of the directional
//                      light (default black: a plain shadow)
//   "_LightmapOpacity" scale of the ambient light (default 1)
class Shader {
public:
    // nullptr when no shader has that name.
    static const Shader* Find(std::string_view name);
    static const std::vector<const Shader*>& all();

    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    bool lit() const { return lit_; }
    bool alphaTest() const { return alphaTest_; }
    BlendFactor srcBlend() const { return srcBlend_; }
    BlendFactor dstBlend() const { return dstBlend_; }
    bool zWrite() const { return zWrite_; }
    // The GLSL file under assets/shaders that draws it.
    const std::string& sourceFile() const { return sourceFile_; }

    static void SetGlobalColor(Name property, const Color& value);
    static void SetGlobalFloat(Name property, float value);
    // The value set, or the property's default.
    static Color GetGlobalColor(Name property);
    static float GetGlobalFloat(Name property);
    // Back to the defaults (tests).
    static void ResetGlobals();

    struct Desc {
        std::string name;
        std::string sourceFile;
        int renderQueue;
        bool lit;
        bool alphaTest;
        BlendFactor srcBlend;
        BlendFactor dstBlend;
        bool zWrite;
    };
    explicit Shader(Desc desc);

private:
    std::string name_;
    std::string sourceFile_;
    int renderQueue_;
    bool lit_;
    bool alphaTest_;
    BlendFactor srcBlend_;
    BlendFactor dstBlend_;
    bool zWrite_;
};

// Values a property takes when neither the material nor the globals set it.
namespace shader_defaults {
Color ColorOf(Name property);
float FloatOf(Name property);
}  // namespace shader_defaults

}  // namespace platform

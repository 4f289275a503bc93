/*
 * Holds the fixed table of shaders and the global property values that stand in for what a
 * material leaves unset. The table is built on first use and then only read, through Find() and
 * all(). Globals live in two maps, one for colours and one for floats; a getter looks there first
 * and falls back to shader_defaults, so clearing the maps is enough to restore the defaults.
 */
#include "platform/render/Shader.h"

#include <memory>
#include <unordered_map>

namespace platform {
namespace {

std::vector<std::unique_ptr<Shader>> MakeShaders() {
    using B = BlendFactor;
    // After the queue come lit, alphaTest, source blend, destination blend and depth write, in the
    // order of Desc. The blend pair decides the mix: a source of 0.8 with alpha 0.5 over 0.3 gives
    // 0.4 + 0.15 = 0.55 for "Transparent", but 0.4 + 0.3 = 0.7 for "Additive".
    const Shader::Desc descs[] = {
        {"Standard", "shaders/standard.glsl", render_queue::kGeometry, true, false, B::One, B::Zero,
         true},
        {"Unlit", "shaders/standard.glsl", render_queue::kGeometry, false, false, B::One, B::Zero,
         true},
        {"Cutout", "shaders/standard.glsl", render_queue::kAlphaTest, true, true, B::One, B::Zero,
         true},
        {"Transparent", "shaders/standard.glsl", render_queue::kTransparent, true, false,
         B::SrcAlpha, B::OneMinusSrcAlpha, false},
        {"Additive", "shaders/standard.glsl", render_queue::kTransparent, false, false, B::SrcAlpha,
         B::One, false},
        {"LaserAdditive", "shaders/laser.glsl", render_queue::kTransparent, false, false,
         B::SrcAlpha, B::One, false},
    };
    std::vector<std::unique_ptr<Shader>> made;
    for (const Shader::Desc& desc : descs) made.push_back(std::make_unique<Shader>(desc));
    return made;
}

const std::vector<std::unique_ptr<Shader>>& Owned() {
    // The vector is const and owns its shaders through unique_ptr, so pointers handed out by
    // Find() and all() stay valid until static destruction.
    static const std::vector<std::unique_ptr<Shader>> shaders = MakeShaders();
    return shaders;
}

struct Globals {
    std::unordered_map<Name, Color> colors;
    std::unordered_map<Name, float> floats;
};
Globals& TheGlobals() {
    static Globals globals;
    return globals;
}

}  // namespace

Shader::Shader(Desc desc)
    : name_(std::move(desc.name)),
      sourceFile_(std::move(desc.sourceFile)),
      renderQueue_(desc.renderQueue),
      lit_(desc.lit),
      alphaTest_(desc.alphaTest),
      srcBlend_(desc.srcBlend),
      dstBlend_(desc.dstBlend),
      zWrite_(desc.zWrite) {}

const Shader* Shader::Find(std::string_view name) {
    for (const auto& shader : Owned()) {
        if (shader->name() == name) return shader.get();
    }
    return nullptr;
}

const std::vector<const Shader*>& Shader::all() {
    static const std::vector<const Shader*> list = [] {
        std::vector<const Shader*> made;
        for (const auto& shader : Owned()) made.push_back(shader.get());
        return made;
    }();
    return list;
}

void Shader::SetGlobalColor(Name property, const Color& value) {
    TheGlobals().colors[property] = value;
}
void Shader::SetGlobalFloat(Name property, float value) {
    TheGlobals().floats[property] = value;
}

Color Shader::GetGlobalColor(Name property) {
    const auto& colors = TheGlobals().colors;
    // Looked up with find, not operator[], which would insert a zero entry and hide the default
    // from then on.
    auto found = colors.find(property);
    return found != colors.end() ? found->second : shader_defaults::ColorOf(property);
}

float Shader::GetGlobalFloat(Name property) {
    const auto& floats = TheGlobals().floats;
    auto found = floats.find(property);
    return found != floats.end() ? found->second : shader_defaults::FloatOf(property);
}

void Shader::ResetGlobals() {
    TheGlobals().colors.clear();
    TheGlobals().floats.clear();
}

namespace shader_defaults {

Color ColorOf(Name property) {
    static const Name color("_Color"), emission("_EmissionColor"), ambient("_AmbientLight"),
        shadow("_ShadowColor");
    // White is neutral in a product, so a texture keeps its own colours when no tint is set.
    if (property == color) return Color(1.0f);
    if (property == emission) return Color(0.0f, 0.0f, 0.0f, 1.0f);
    if (property == ambient) return Color(0.3f, 0.3f, 0.3f, 1.0f);
    if (property == shadow) return Color(0.0f, 0.0f, 0.0f, 1.0f);
    // Unknown names give zero in all four channels, alpha included, unlike the opaque blacks
    // above.
    return Color(0.0f);
}

float FloatOf(Name property) {
    static const Name cutoff("_Cutoff"), gloss("_Glossiness"), lightmap("_LightmapOpacity");
    if (property == cutoff) return 0.5f;
    if (property == gloss) return 0.5f;
    if (property == lightmap) return 1.0f;
    return 0.0f;
}

}  // namespace shader_defaults
}  // namespace platform

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Name.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {

// A shader plus the values it draws with: named colours, floats and textures (each texture
// with a scale and offset), keywords and a render queue. Renderers share a material until
// code asks a renderer for its own instance (Renderer::material()).
class Material : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Material";

    // A null shader means "Standard".
    explicit Material(const Shader* shader = nullptr);
    // An unknown shader name logs an error and gives "Standard".
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // A copy with every value; named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader& shader() const { return *shader_; }
    void SetShader(const Shader* shader);

    // "_Color".
    Color color() const;
    void SetColor(const Color& value);
    const std::shared_ptr<Texture>& mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);
    Vector2 mainTextureScale() const;
    Vector2 mainTextureOffset() const;
    void SetMainTextureScale(const Vector2& scale);
    void SetMainTextureOffset(const Vector2& offset);

    // Getters return the material's value, else the property's default.
    void SetColor(Name property, const Color& value);
    Color GetColor(Name property) const;
    void SetFloat(Name property, float value);
    float GetFloat(Name property) const;
    // Integers are kept as floats.
    void SetInt(Name property, int value);
    int GetInt(Name property) const;
    void SetTexture(Name property, std::shared_ptr<Texture> texture);
    // nullptr when not set (shaders then sample white).
    const std::shared_ptr<Texture>& GetTexture(Name property) const;
    void SetTextureScale(Name property, const Vector2& scale);
    void SetTextureOffset(Name property, const Vector2& offset);
    Vector2 GetTextureScale(Name property) const;
    Vector2 GetTextureOffset(Name property) const;
    // Set on this material (colour, float or texture).
    bool HasProperty(Name property) const;

    void EnableKeyword(Name keyword);
    void DisableKeyword(Name keyword);
    bool IsKeywordEnabled(Name keyword) const;
    const std::vector<Name>& keywords() const { return keywords_; }

    // The queue it draws in: its own when set (0 or more), else the shader's.
    int renderQueue() const;
    // -1 returns to the shader's queue.
    void SetRenderQueue(int queue);

    // The state it draws with: the shader's, overridden by "_SrcBlend", "_DstBlend", "_ZWrite".
    BlendFactor srcBlend() const;
    BlendFactor dstBlend() const;
    bool zWrite() const;
    // Culling: 0 none, 1 front faces, 2 back faces (the default); from "_Cull".
    int cullMode() const;
    bool alphaTested() const;

    // Changes with every change of a value.
    std::uint32_t revision() const { return revision_; }

    struct ColorProperty {
        Name name;
        Color value;
    };
    struct FloatProperty {
        Name name;
        float value;
    };
    struct TextureProperty {
        Name name;
        std::shared_ptr<Texture> texture;
        Vector2 scale{1.0f};
        Vector2 offset{0.0f};
    };
    const std::vector<ColorProperty>& colors() const { return colors_; }
    const std::vector<FloatProperty>& floats() const { return floats_; }
    const std::vector<TextureProperty>& textures() const { return textures_; }
    const FloatProperty* FindFloat(Name property) const;
    const ColorProperty* FindColor(Name property) const;
    const TextureProperty* FindTexture(Name property) const;

private:
    TextureProperty& TextureSlot(Name property);

    std::string name_;
    const Shader* shader_;
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
    std::vector<TextureProperty> textures_;
    std::vector<Name> keywords_;
    int renderQueue_ = -1;
    std::uint32_t revision_ = 1;
};

// Scene data gives a material inline as a map; every key is optional:
//   shader: Standard            color: [1, 0, 0, 1]        emission: [1, 0.5, 0]
//   mainTexture: textures/wood.png   mainTextureScale: [2, 2]   mainTextureOffset: [0, 0]
//   floats: {_Glossiness: 0.8}       colors: {_Tint: [1, 1, 1]}
//   textures: {_Mask: builtin:stripes}  or  {_Mask: {texture: ..., scale: [..], offset: [..]}}
//   keywords: [_EMISSION]        renderQueue: 3000          name: Lamp
// "emission" sets "_EmissionColor" and enables "_EMISSION". A path (a scalar) loads a shared
// material asset of kind "Material".
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static std::string_view Name() { return Material::kAssetKind; }
    static bool Read(std::shared_ptr<Material>& value, const DataNode& node, LoadContext& context);
};

namespace detail {
// Reads the inline form above into `material`; errors name the key.
bool ReadMaterial(Material& material, const DataNode& node, LoadContext& context);
}  // namespace detail

}  // namespace platform

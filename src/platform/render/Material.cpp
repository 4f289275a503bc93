/*
 * Keeps a material's values in small unsorted lists, one each for colours, floats, textures and
 * keywords, and reads materials from scene data. The property setters overwrite an entry or append
 * one and then raise revision_, which is how a change can be noticed. Value getters fall back to
 * shader_defaults or to neutral texture values, while the render state getters fall back to the
 * shader. Loading enters at FieldTraits::Read, which either fetches a shared asset or has
 * detail::ReadMaterial fill a new material through the same public setters.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Built on the first call and reused, so the colour shortcuts below don't construct a Name at each
// use.
const Name& ColorName() {
    static const Name name("_Color");
    return name;
}
const Name& MainTexName() {
    static const Name name("_MainTex");
    return name;
}

// Linear search by name that returns a pointer into the list, or null when the name isn't there. A
// const list gives a pointer to const, so one template serves both setters and getters. The
// pointer is good only until the list next grows or loses an entry.
template <class List>
auto* FindIn(List& list, Name property) {
    for (auto& entry : list) {
        if (entry.name == property) return &entry;
    }
    // The cast gives this return the same pointer type as the one in the loop, which deducing
    // auto* requires. decltype doesn't evaluate list[0], so an empty list is fine here.
    return static_cast<decltype(&list[0])>(nullptr);
}

// Drops the fraction of a stored float and takes the rest as an enum number, so 1.0 and 1.9 both
// give factor 1. Numbers below 0 or past OneMinusSrcAlpha give the fallback; a factor added after
// OneMinusSrcAlpha would be refused until this limit is moved.
BlendFactor ToBlend(float code, BlendFactor fallback) {
    const int value = static_cast<int>(code);
    if (value < 0 || value > static_cast<int>(BlendFactor::OneMinusSrcAlpha)) return fallback;
    return static_cast<BlendFactor>(value);
}

}  // namespace

// The other methods dereference shader_ without a check, so it must not stay null. That makes
// "Standard" a shader that has to be findable before the first material is made.
Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Find("Standard")) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    const Shader* shader = Shader::Find(shaderName);
    if (!shader) {
        Log::Error("Material: unknown shader \"" + std::string(shaderName) +
                   "\"; using \"Standard\"");
    }
    // shader may be null here; the constructor then puts "Standard" in its place.
    return std::make_shared<Material>(shader);
}

// The lists are copied but the textures in them are shared pointers, so both materials refer to
// the same texture objects. revision_ is not carried over, which means the revisions of two
// materials can't be compared with each other. A new member that affects drawing has to be copied
// here as well.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(shader_);
    copy->name_ = name_ + " (Instance)";
    copy->colors_ = colors_;
    copy->floats_ = floats_;
    copy->textures_ = textures_;
    copy->keywords_ = keywords_;
    copy->renderQueue_ = renderQueue_;
    copy->SetPath(path());
    return copy;
}

// Property values, keywords and an explicit render queue stay as they are; only what falls back to
// the shader changes.
void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : Shader::Find("Standard");
    ++revision_;
}

Color Material::color() const {
    return GetColor(ColorName());
}
void Material::SetColor(const Color& value) {
    SetColor(ColorName(), value);
}
const std::shared_ptr<Texture>& Material::mainTexture() const {
    return GetTexture(MainTexName());
}
void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture(MainTexName(), std::move(texture));
}
Vector2 Material::mainTextureScale() const {
    return GetTextureScale(MainTexName());
}
Vector2 Material::mainTextureOffset() const {
    return GetTextureOffset(MainTexName());
}
void Material::SetMainTextureScale(const Vector2& scale) {
    SetTextureScale(MainTexName(), scale);
}
void Material::SetMainTextureOffset(const Vector2& offset) {
    SetTextureOffset(MainTexName(), offset);
}

// The revision rises even when the new value equals the old one, so setting a value each frame
// looks like a change each frame.
void Material::SetColor(Name property, const Color& value) {
    if (ColorProperty* found = FindIn(colors_, property)) {
        found->value = value;
    } else {
        colors_.push_back({property, value});
    }
    ++revision_;
}

// The fallback depends on the property name alone and doesn't ask the current shader.
Color Material::GetColor(Name property) const {
    const ColorProperty* found = FindColor(property);
    return found ? found->value : shader_defaults::ColorOf(property);
}

void Material::SetFloat(Name property, float value) {
    if (FloatProperty* found = FindIn(floats_, property)) {
        found->value = value;
    } else {
        // A name holds at most one entry per list, because an entry is appended only after the
        // search has failed.
        floats_.push_back({property, value});
    }
    ++revision_;
}

float Material::GetFloat(Name property) const {
    const FloatProperty* found = FindFloat(property);
    return found ? found->value : shader_defaults::FloatOf(property);
}

// A float holds whole numbers exactly only up to 16777216, so 16777217 would read back as
// 16777216.
void Material::SetInt(Name property, int value) {
    SetFloat(property, static_cast<float>(value));
}
// The cast cuts toward zero: a stored 2.9 reads as 2 and -2.9 as -2.
int Material::GetInt(Name property) const {
    return static_cast<int>(GetFloat(property));
}

// Finds the entry for a property or appends one with no texture, scale 1 and offset 0. This lets
// texture, scale and offset be set in whichever order. The reference must be used at once, since
// the next append may move the list's storage.
Material::TextureProperty& Material::TextureSlot(Name property) {
    if (TextureProperty* found = FindIn(textures_, property)) return *found;
    textures_.push_back({property, nullptr});
    return textures_.back();
}

// Setting null keeps the entry along with its scale and offset; it doesn't remove the property.
void Material::SetTexture(Name property, std::shared_ptr<Texture> texture) {
    TextureSlot(property).texture = std::move(texture);
    ++revision_;
}

// Returns a reference, so a missing property needs an object that outlives the call, and the
// static empty pointer is that object. A reference to a found entry can dangle once another
// texture property is added, so copy the pointer to keep it.
const std::shared_ptr<Texture>& Material::GetTexture(Name property) const {
    static const std::shared_ptr<Texture> none;
    const TextureProperty* found = FindTexture(property);
    return found ? found->texture : none;
}

void Material::SetTextureScale(Name property, const Vector2& scale) {
    TextureSlot(property).scale = scale;
    ++revision_;
}

void Material::SetTextureOffset(Name property, const Vector2& offset) {
    TextureSlot(property).offset = offset;
    ++revision_;
}

// Scale 1 and offset 0 leave texture coordinates unchanged, so a property that was never set has
// no effect on them.
Vector2 Material::GetTextureScale(Name property) const {
    const TextureProperty* found = FindTexture(property);
    return found ? found->scale : Vector2(1.0f);
}

Vector2 Material::GetTextureOffset(Name property) const {
    const TextureProperty* found = FindTexture(property);
    return found ? found->offset : Vector2(0.0f);
}

// An entry made by setting just a scale or offset counts as well, even though its texture is null.
bool Material::HasProperty(Name property) const {
    return FindColor(property) || FindFloat(property) || FindTexture(property);
}

const Material::FloatProperty* Material::FindFloat(Name property) const {
    return FindIn(floats_, property);
}
const Material::ColorProperty* Material::FindColor(Name property) const {
    return FindIn(colors_, property);
}
const Material::TextureProperty* Material::FindTexture(Name property) const {
    return FindIn(textures_, property);
}

// Keywords are kept unique, and enabling one that is already on leaves the revision alone, unlike
// the value setters.
void Material::EnableKeyword(Name keyword) {
    if (std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end()) return;
    keywords_.push_back(keyword);
    ++revision_;
}

// Removing one entry is enough because EnableKeyword never adds a duplicate.
void Material::DisableKeyword(Name keyword) {
    auto found = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (found == keywords_.end()) return;
    keywords_.erase(found);
    ++revision_;
}

bool Material::IsKeywordEnabled(Name keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// 0 is a queue of its own, so the test is for negative numbers and not for zero.
int Material::renderQueue() const {
    return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue();
}

// All negative numbers are stored as -1, the one value that means the shader's queue.
void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue < 0 ? -1 : queue;
    ++revision_;
}

// An override outside the range of blend factors is treated like no override and gives the
// shader's factor.
BlendFactor Material::srcBlend() const {
    static const Name name("_SrcBlend");
    const FloatProperty* found = FindFloat(name);
    return found ? ToBlend(found->value, shader_->srcBlend()) : shader_->srcBlend();
}

BlendFactor Material::dstBlend() const {
    static const Name name("_DstBlend");
    const FloatProperty* found = FindFloat(name);
    return found ? ToBlend(found->value, shader_->dstBlend()) : shader_->dstBlend();
}

// Any stored value other than 0 turns depth writing on, so 0.5 counts as on.
bool Material::zWrite() const {
    static const Name name("_ZWrite");
    const FloatProperty* found = FindFloat(name);
    return found ? found->value != 0.0f : shader_->zWrite();
}

// The fraction is dropped and the result held within 0 to 2: 1.9 gives 1, 7 gives 2 and -3 gives
// 0. The shader has no say in this one.
int Material::cullMode() const {
    static const Name name("_Cull");
    const FloatProperty* found = FindFloat(name);
    return found ? std::clamp(static_cast<int>(found->value), 0, 2) : 2;
}

// The keyword can only add alpha testing; it can't switch off testing that the shader asks for.
bool Material::alphaTested() const {
    static const Name keyword("_ALPHATEST_ON");
    return shader_->alphaTest() || IsKeywordEnabled(keyword);
}

namespace detail {
namespace {

// Runs `each` on the entries of a map from property name to value, and returns false if the node
// isn't a map or an entry failed. `each` reports its own errors.
bool ReadNamedMap(const DataNode& node, LoadContext& context, std::string_view key,
                  const std::function<bool(const std::string&, const DataNode&)>& each) {
    if (!node.IsMap()) {
        context.Error(node.mark(), "material \"" + std::string(key) + "\" expects a map of " +
                                       "property names, found " + node.KindName());
        return false;
    }
    bool ok = true;
    // `each` stands before `&& ok` so that it still runs after an earlier failure. Swapped, the
    // first bad entry would stop the later ones from being read and reported.
    for (const auto& [name, value] : node.entries()) ok = each(name, value) && ok;
    return ok;
}

}  // namespace

// Applies values one at a time and carries on after an error, so one load reports as many problems
// as it can. After a false return the material may hold some of the values, and the caller has to
// decide whether to discard it.
bool ReadMaterial(Material& material, const DataNode& node, LoadContext& context) {
    if (!node.IsMap()) {
        context.Error(
            node.mark(),
            std::string("expected a material (a map of its values), found ") + node.KindName());
        return false;
    }
    bool ok = true;
    if (const DataNode* shaderNode = node.Find("shader")) {
        std::string shaderName;
        ok = FieldTraits<std::string>::Read(shaderName, *shaderNode, context) && ok;
        if (const Shader* shader = Shader::Find(shaderName)) {
            material.SetShader(shader);
        } else {
            std::string choices;
            // The message lists the known shader names, so the data can be corrected from the log
            // alone.
            for (const Shader* s : Shader::all())
                choices += (choices.empty() ? "" : ", ") + s->name();
            context.Error(shaderNode->mark(),
                          "unknown shader \"" + shaderName + "\" (" + choices + ")");
            ok = false;
        }
    }
    for (const auto& [key, value] : node.entries()) {
        if (key == "shader") continue;
        if (key == "name") {
            std::string name;
            ok = FieldTraits<std::string>::Read(name, value, context) && ok;
            material.SetName(name);
        } else if (key == "color") {
            Color c(1.0f);
            if (FieldTraits<Color>::Read(c, value, context))
                material.SetColor(c);
            else
                ok = false;
        } else if (key == "emission") {
            Color c(0.0f);
            if (FieldTraits<Color>::Read(c, value, context)) {
                material.SetColor("_EmissionColor", c);
                // The keyword goes on for whatever colour was read, black included.
                material.EnableKeyword("_EMISSION");
            } else {
                ok = false;
            }
        } else if (key == "mainTexture") {
            std::shared_ptr<Texture> texture;
            if (FieldTraits<std::shared_ptr<Texture>>::Read(texture, value, context)) {
                material.SetMainTexture(texture);
            } else {
                ok = false;
            }
        } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
            Vector2 v(0.0f);
            if (!FieldTraits<Vector2>::Read(v, value, context)) {
                ok = false;
            } else if (key == "mainTextureScale") {
                material.SetMainTextureScale(v);
            } else {
                material.SetMainTextureOffset(v);
            }
        } else if (key == "floats") {
            // The read comes before `&& ok`, as in ReadNamedMap, so an earlier error doesn't skip
            // this map.
            ok = ReadNamedMap(value, context, key,
                              [&](const std::string& name, const DataNode& item) {
                                  float f = 0.0f;
                                  if (!FieldTraits<float>::Read(f, item, context)) return false;
                                  material.SetFloat(name, f);
                                  return true;
                              }) &&
                 ok;
        } else if (key == "colors") {
            ok = ReadNamedMap(value, context, key,
                              [&](const std::string& name, const DataNode& item) {
                                  Color c(0.0f);
                                  if (!FieldTraits<Color>::Read(c, item, context)) return false;
                                  material.SetColor(name, c);
                                  return true;
                              }) &&
                 ok;
        } else if (key == "textures") {
            ok = ReadNamedMap(value, context, key,
                              [&](const std::string& name, const DataNode& item) {
                                  std::shared_ptr<Texture> texture;
                                  // A value that isn't a map is the texture itself; a map gives
                                  // texture, scale and offset separately.
                                  if (!item.IsMap()) {
                                      if (!FieldTraits<std::shared_ptr<Texture>>::Read(
                                              texture, item, context)) {
                                          return false;
                                      }
                                      material.SetTexture(name, texture);
                                      return true;
                                  }
                                  bool good = true;
                                  // Each part writes just its own field of the entry, so their
                                  // order in the data doesn't matter and a part left out keeps
                                  // what the entry already had.
                                  for (const auto& [part, partValue] : item.entries()) {
                                      Vector2 v(0.0f);
                                      if (part == "texture") {
                                          good = FieldTraits<std::shared_ptr<Texture>>::Read(
                                                     texture, partValue, context) &&
                                                 good;
                                          material.SetTexture(name, texture);
                                      } else if (part == "scale" || part == "offset") {
                                          if (!FieldTraits<Vector2>::Read(v, partValue, context)) {
                                              good = false;
                                          } else if (part == "scale") {
                                              material.SetTextureScale(name, v);
                                          } else {
                                              material.SetTextureOffset(name, v);
                                          }
                                      } else {
                                          context.Error(partValue.mark(),
                                                        "unknown texture entry \"" + part +
                                                            "\" (texture, scale, offset)");
                                          good = false;
                                      }
                                  }
                                  return good;
                              }) &&
                 ok;
        } else if (key == "keywords") {
            std::vector<std::string> words;
            if (FieldTraits<std::vector<std::string>>::Read(words, value, context)) {
                for (const std::string& word : words) material.EnableKeyword(word);
            } else {
                ok = false;
            }
        } else if (key == "renderQueue") {
            int queue = -1;
            if (FieldTraits<int>::Read(queue, value, context))
                material.SetRenderQueue(queue);
            else
                ok = false;
        } else {
            // Unknown keys are errors, so a misspelt key is reported and not silently ignored.
            context.Error(value.mark(),
                          "unknown material key \"" + key +
                              "\" (shader, name, color, emission, mainTexture, "
                              "mainTextureScale, mainTextureOffset, floats, colors, textures, "
                              "keywords, renderQueue)");
            ok = false;
        }
    }
    return ok;
}

}  // namespace detail

bool FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& value,
                                                  const DataNode& node, LoadContext& context) {
    // Cleared first, so a null node and each failure below leave the caller with no material and
    // not with the previous one.
    value.reset();
    if (node.IsNull()) return true;
    if (node.IsScalar()) {
        std::shared_ptr<Asset> loaded = context.LoadAsset(Material::kAssetKind, node);
        if (!loaded) return false;
        // The loaded asset arrives as a general Asset, so its real type has to be checked before
        // it is used as a material.
        value = std::dynamic_pointer_cast<Material>(loaded);
        if (!value) {
            context.Error(node.mark(), "\"" + node.scalar() + "\" is not a Material");
            return false;
        }
        return true;
    }
    // Filled apart from `value` and handed over only on success, so a half-read material never
    // reaches the caller.
    auto made = std::make_shared<Material>();
    if (!detail::ReadMaterial(*made, node, context)) return false;
    value = std::move(made);
    return true;
}

}  // namespace platform

#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class LightType { Point, Directional };
enum class LightShadows { None, Hard, Soft };

template <>
struct EnumNames<LightType> {
    static constexpr std::string_view kTypeName = "light type";
    static const std::vector<std::pair<std::string_view, LightType>>& Get();
};
template <>
struct EnumNames<LightShadows> {
    static constexpr std::string_view kTypeName = "light shadows";
    static const std::vector<std::pair<std::string_view, LightShadows>>& Get();
};

// A light that shines while enabled and its object active. A point light reaches `range`
// units from its object, fading smoothly to nothing there; each draw takes the nearest ones
// that reach it, up to the quality level's count (at most 8). A directional light shines
// along its object's forward axis; the first enabled one lights the scene and, with
// `shadows` on and a quality level with shadows, casts them (Soft needs a level with soft
// shadows, else they are hard).
class Light : public Component {
public:
    static constexpr std::string_view kTypeName = "Light";
    static void Reflect(TypeBuilder<Light>& t);

    Light();
    ~Light() override;

    // Named so it does not clash with the scene files' component "type" key.
    LightType lightType = LightType::Point;
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    LightShadows shadows = LightShadows::None;
    // 0: shadows leave the light as it is; 1: full shadow.
    float shadowStrength = 1.0f;

    static const std::vector<Light*>& instances();

private:
    std::size_t registryIndex_ = 0;
};

}  // namespace platform

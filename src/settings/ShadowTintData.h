#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// The scene-wide shadow tint of the table's lit shaders, set once before the first frame:
// the colour shadowed surfaces keep and the strength of the ambient light.
class ShadowTintData : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ShadowTintData";
    static void Reflect(platform::TypeBuilder<ShadowTintData>& t);

    platform::Color shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    float lightmapOpacity = 1.0f;

    void Start() override;
};

}  // namespace game

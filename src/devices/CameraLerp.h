#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// Follows a target each frame: moves a fraction `lerpFactor` of the way from (its position +
// offset) to the target, and faces from the target toward the offset point. It settles at
// target + offset x (1 / lerpFactor - 1), facing along the offset.
class CameraLerp : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CameraLerp";
    static void Reflect(platform::TypeBuilder<CameraLerp>& t);

    platform::Vector3 targetOffset{0.0f};
    platform::Ref<platform::SceneObject> target;
    float lerpFactor = 0.05f;

    void Update() override;
};

}  // namespace game

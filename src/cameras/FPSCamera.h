#pragma once

#include "platform/core/SceneObject.h"

namespace game {

class PlayerController;

// Looks through the walker's eyes: sits at eye height above it, bobs while it walks, turns
// it with the horizontal look input and pitches itself with the vertical one.
class FPSCamera : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FPSCamera";
    static void Reflect(platform::TypeBuilder<FPSCamera>& t);

    platform::Ref<PlayerController> controller;
    // Eye height above the walker's position.
    float targetYOffset = 2.0f;
    bool smoothLook = true;
    // Per second.
    float smoothLookTime = 20.0f;
    // Walker turn, degrees per second per unit of "Mouse X".
    float XSensitivity = 200.0f;
    // Pitch change, degrees per second per unit of "Mouse Y".
    float YSensitivity = 320.0f;
    bool useBounce = true;
    float bounceFrequency = 2.0f;
    // Sideways; the vertical bob is half of it.
    float bounceAmplitude = 0.7f;
    // Whether the walker's renderers are shown.
    bool targetVisible = true;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetCameraTarget(PlayerController* c);
    void ToggleShowTarget();
    float pitch() const { return rotation.x; }
    platform::Vector2 bounce() const { return bouncePosition; }

private:
    void Bounce();

    platform::Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Vector3 rotation{0.0f};
    platform::Vector2 look{0.0f};
    platform::Vector2 bouncePosition{0.0f};
    platform::Vector3 targetPos{0.0f};
    float targetX = 0.0f;
    float targetY = 0.0f;
};

}  // namespace game

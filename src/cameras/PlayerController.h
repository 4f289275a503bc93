#pragma once

#include <string>
#include <vector>

#include "cameras/EventRegistration.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

// The walker: a rigid-body character that runs, turns (or, in first-person mode, strafes)
// and jumps from named input axes, with a ground test by short downward rays from its check
// points. It hears the camera switch's first-person event while it is enabled.
class PlayerController : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerController";
    static void Reflect(platform::TypeBuilder<PlayerController>& t);

    struct MoveSettings {
        static constexpr std::string_view kTypeName = "PlayerController.MoveSettings";
        static void Reflect(platform::TypeBuilder<MoveSettings>& t);
        // Units per second.
        float forwardVel = 12.0f;
        // Degrees per physics step per unit of turn input.
        float rotateVel = 3.0f;
        float jumpVel = 5.0f;
        // Length of the ground rays.
        float distToGrounded = 0.1f;
        std::vector<platform::Ref<platform::SceneObject>> groundCheckPoints;
        int ground = 0;
    };
    struct PhysSettings {
        static constexpr std::string_view kTypeName = "PlayerController.PhysSettings";
        static void Reflect(platform::TypeBuilder<PhysSettings>& t);
        // Vertical speed lost per physics step while airborne.
        float downAccel = 0.3f;
    };
    struct InputSettings {
        static constexpr std::string_view kTypeName = "PlayerController.InputSettings";
        static void Reflect(platform::TypeBuilder<InputSettings>& t);
        // Dead zone: inputs of this size or less count as none.
        float inputDelay = 0.1f;
        std::string FORWARD_AXIS = "Vertical";
        std::string TURN_AXIS = "Horizontal";
        std::string JUMP_AXIS = "Jump";
    };

    MoveSettings moveSetting;
    PhysSettings physSetting;
    InputSettings inputSetting;
    float forwardInput = 0.0f;
    float turnInput = 0.0f;
    float jumpInput = 0.0f;
    bool firstPersonMode = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    bool Grounded() const;
    void ToggleFPSMode(bool active);
    const platform::Quaternion& TargetRotation() const { return targetRotation; }
    // Local to the walker.
    const platform::Vector3& localVelocity() const { return velocity; }

private:
    void Run();
    void Turn();
    void Jump();

    platform::Vector3 velocity{0.0f};
    platform::Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Ref<platform::Rigidbody> rBody;
    EventRegistration fpsRegistration;
};

}  // namespace game

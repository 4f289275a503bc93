/*
 * Drives a walking character from input axes through its rigidbody. Update samples the axes;
 * FixedUpdate has Run, Turn and Jump each set one component of a velocity in the walker's own
 * frame, then rotates it into the world. An event switches between turning with the turn axis and
 * sidestepping in first-person mode.
 */
#include "cameras/PlayerController.h"

#include <cmath>

#include "cameras/CameraSwitch.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugDraw.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace game {

TB_REGISTER_TYPE(PlayerController);

using platform::Vector3;

void PlayerController::MoveSettings::Reflect(platform::TypeBuilder<MoveSettings>& t) {
    t.Field("forwardVel", &MoveSettings::forwardVel)
        .Field("rotateVel", &MoveSettings::rotateVel)
        .Field("jumpVel", &MoveSettings::jumpVel)
        .Field("distToGrounded", &MoveSettings::distToGrounded)
        .Field("groundCheckPoints", &MoveSettings::groundCheckPoints)
        .Field("ground", &MoveSettings::ground);
}

void PlayerController::PhysSettings::Reflect(platform::TypeBuilder<PhysSettings>& t) {
    t.Field("downAccel", &PhysSettings::downAccel);
}

void PlayerController::InputSettings::Reflect(platform::TypeBuilder<InputSettings>& t) {
    t.Field("inputDelay", &InputSettings::inputDelay)
        .Field("FORWARD_AXIS", &InputSettings::FORWARD_AXIS)
        .Field("TURN_AXIS", &InputSettings::TURN_AXIS)
        .Field("JUMP_AXIS", &InputSettings::JUMP_AXIS);
}

void PlayerController::Reflect(platform::TypeBuilder<PlayerController>& t) {
    t.Field("moveSetting", &PlayerController::moveSetting)
        .Field("physSetting", &PlayerController::physSetting)
        .Field("inputSetting", &PlayerController::inputSetting)
        .Field("firstPersonMode", &PlayerController::firstPersonMode)
        .Operation("ToggleFPSMode", &PlayerController::ToggleFPSMode);
}

// Toggles raised while this component is disabled are missed; firstPersonMode keeps its last value
// until the next one.
void PlayerController::OnEnable() {
    fpsRegistration.Join(CameraSwitch::TogglePlayerFPSMode,
                         [this](bool active) { ToggleFPSMode(active); });
}

void PlayerController::OnDisable() {
    fpsRegistration.Drop();
}

void PlayerController::ToggleFPSMode(bool active) {
    firstPersonMode = active;
}

void PlayerController::Start() {
    // Turn writes targetRotation back to the transform, so it must start from the placed rotation
    // or the walker would snap round.
    targetRotation = transform().rotation();
    rBody = GetComponent<platform::Rigidbody>();
    if (!rBody) platform::Log::Error("The character needs a rigidbody.");
    forwardInput = 0.0f;
    turnInput = 0.0f;
    jumpInput = 0.0f;
}

void PlayerController::Update() {
    forwardInput = platform::Input::GetAxis(inputSetting.FORWARD_AXIS);
    turnInput = platform::Input::GetAxis(inputSetting.TURN_AXIS);
    // The raw axis is used because Jump compares the input with exactly zero.
    jumpInput = platform::Input::GetAxisRaw(inputSetting.JUMP_AXIS);
}

void PlayerController::FixedUpdate() {
    Run();
    Turn();
    Jump();
    // Turn has run by now, so the velocity follows this step's heading. It replaces the body's
    // velocity outright, including the vertical part, which Jump maintains.
    if (rBody) rBody->SetVelocity(transform().rotation() * velocity);
}

// Input inside the dead zone counts as zero. Beyond it the value is not rescaled: with a delay of
// 0.1, an input of 0.2 gives 0.2 of forwardVel.
void PlayerController::Run() {
    velocity.z = std::fabs(forwardInput) > inputSetting.inputDelay
                     ? moveSetting.forwardVel * forwardInput
                     : 0.0f;
}

void PlayerController::Turn() {
    const bool turning = std::fabs(turnInput) > inputSetting.inputDelay;
    if (firstPersonMode) {
        // The camera turns the walker; the turn input sidesteps.
        velocity.x = turning ? moveSetting.forwardVel * turnInput : 0.0f;
        return;
    }
    if (turning) {
        targetRotation =
            targetRotation *
            platform::math::AngleAxis(moveSetting.rotateVel * turnInput, platform::axis::kUp);
    }
    transform().SetRotation(targetRotation);
    // Clears any sidestep left over from first-person mode.
    velocity.x = 0.0f;
}

// On the ground, a press sets the jump speed and a released axis stops vertical motion; everything
// else falls. downAccel is taken off per physics step, not per second: a jumpVel of 10 with a
// downAccel of 0.5 reaches zero after 20 airborne steps.
void PlayerController::Jump() {
    const bool grounded = Grounded();
    if (jumpInput > 0.0f && grounded) {
        velocity.y = moveSetting.jumpVel;
    } else if (jumpInput == 0.0f && grounded) {
        velocity.y = 0.0f;
    } else {
        velocity.y -= physSetting.downAccel;
    }
}

// The lines are drawn in a loop of their own because the test returns at its first hit, which
// would leave later points undrawn. With no check points assigned the walker counts as airborne.
bool PlayerController::Grounded() const {
    const Vector3 down(0.0f, -1.0f, 0.0f);
    for (const auto& point : moveSetting.groundCheckPoints) {
        if (!point) continue;
        const Vector3 from = point->transform().position();
        platform::Debug::DrawLine(from, from + down * moveSetting.distToGrounded,
                                  {0.0f, 1.0f, 0.0f, 1.0f});
    }
    for (const auto& point : moveSetting.groundCheckPoints) {
        if (!point) continue;
        platform::RaycastHit hit;
        if (platform::Physics::Raycast(point->transform().position(), down, hit,
                                       moveSetting.distToGrounded, moveSetting.ground)) {
            return true;
        }
    }
    return false;
}

}  // namespace game

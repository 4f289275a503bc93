/*
 * Moves and turns a first-person camera together with the walker it follows. Update samples the
 * mouse and works out the bob offset; FixedUpdate then applies both, using the latest sample.
 * Horizontal look turns the walker itself, while vertical look is kept as the camera's own pitch.
 * Without a controller the camera stays where it is.
 */
#include "cameras/FPSCamera.h"

#include <cmath>

#include "cameras/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace game {

TB_REGISTER_TYPE(FPSCamera);

using platform::Vector3;

void FPSCamera::Reflect(platform::TypeBuilder<FPSCamera>& t) {
    t.Field("controller", &FPSCamera::controller)
        .Field("targetYOffset", &FPSCamera::targetYOffset)
        .Field("smoothLook", &FPSCamera::smoothLook)
        .Field("smoothLookTime", &FPSCamera::smoothLookTime)
        .Field("XSensitivity", &FPSCamera::XSensitivity)
        .Field("YSensitivity", &FPSCamera::YSensitivity)
        .Field("useBounce", &FPSCamera::useBounce)
        .Field("bounceFrequency", &FPSCamera::bounceFrequency)
        .Field("bounceAmplitude", &FPSCamera::bounceAmplitude)
        .Field("targetVisible", &FPSCamera::targetVisible)
        .Operation("ToggleShowTarget", &FPSCamera::ToggleShowTarget);
}

// A null controller is stored as well as logged; the other methods check for it before use.
void FPSCamera::SetCameraTarget(PlayerController* c) {
    controller = c;
    if (!c) {
        platform::Log::Error(
            "Your FPS Camera is looking for a PlayerController. Is your character using "
            "something else?");
    }
}

// Passing the controller through the setter logs a missing one. Starting at eye height spares the
// camera a glide from wherever it was placed.
void FPSCamera::Start() {
    SetCameraTarget(controller.get());
    if (controller) {
        transform().SetPosition(controller->transform().position() +
                                Vector3(0.0f, 1.0f, 0.0f) * targetYOffset);
    }
}

void FPSCamera::Update() {
    if (platform::Input::GetKeyUp(platform::Key::Tab)) {
        platform::Input::SetCursorVisible(!platform::Input::cursorVisible());
    }
    look = {platform::Input::GetAxis("Mouse X"), platform::Input::GetAxis("Mouse Y")};
    if (useBounce) {
        Bounce();
    } else {
        bouncePosition = {0.0f, 0.0f};
    }
}

void FPSCamera::Bounce() {
    // Leaving early keeps the last offset, so the bob halts in place when the walker stops or
    // leaves the ground.
    if (!controller || !controller->Grounded()) return;
    if (std::fabs(controller->forwardInput) <= 0.1f && std::fabs(controller->turnInput) <= 0.1f) {
        return;
    }
    // With frequency 2 and amplitude 0.7, time 0.5 gives phase 1: x has turned back to 0.4, and y,
    // on half the range, stands at 0.3.
    const float phase = bounceFrequency * static_cast<float>(platform::Time::time());
    targetX = platform::math::PingPong(phase, bounceAmplitude);
    targetY = platform::math::PingPong(phase, bounceAmplitude * 0.5f);
    const float t = bounceFrequency * platform::Time::deltaTime();
    bouncePosition.x = platform::math::Lerp(bouncePosition.x, targetX, t);
    bouncePosition.y = platform::math::Lerp(bouncePosition.y, targetY, t);
}

void FPSCamera::FixedUpdate() {
    if (!controller) return;
    platform::Transform& self = transform();
    platform::Transform& walker = controller->transform();
    const float dt = platform::Time::deltaTime();
    targetPos = walker.position() + Vector3(0.0f, 1.0f, 0.0f) * targetYOffset +
                Vector3(0.0f, 1.0f, 0.0f) * bouncePosition.y + self.right() * bouncePosition.x;
    self.SetPosition(platform::math::Lerp(self.position(), targetPos, dt * 20.0f));

    // The walker turns before the goal is computed, so the camera shares this step's heading.
    // PlayerController::Turn leaves the rotation alone in first-person mode; outside it, it would
    // overwrite this turn.
    walker.SetRotation(walker.rotation() *
                       platform::math::AngleAxis(look.x * XSensitivity * dt, platform::axis::kUp));

    // Looking up lowers the angle. From -58, an input of 1 over 0.02 s at sensitivity 320 would
    // give -64.4, which is held at -60.
    rotation.x = platform::math::Clamp(rotation.x - look.y * YSensitivity * dt, -60.0f, 80.0f);
    const platform::Quaternion goal = walker.rotation() * platform::math::Euler(rotation);
    if (smoothLook) {
        // Covers a share of the remaining turn: 20 times 0.02 s is 0.4 of it.
        targetRotation = platform::math::Slerp(targetRotation, goal, smoothLookTime * dt);
        self.SetRotation(targetRotation);
    } else {
        self.SetRotation(goal);
    }
}

void FPSCamera::ToggleShowTarget() {
    targetVisible = !targetVisible;
    if (!controller) return;
    // The engine has no skinned meshes: every renderer of the walker is a mesh renderer.
    for (platform::MeshRenderer* renderer :
         controller->object().GetComponentsInChildren<platform::MeshRenderer>(true)) {
        renderer->SetEnabled(targetVisible);
    }
}

}  // namespace game

/*
 * Holds a camera at a fixed pitch above a target and points it straight at that target. Update
 * reads the input and zooms; FixedUpdate moves, aims and then turns, so a new yaw shows in the
 * next step's position. The yaw in orbit.yRotation and the signed distance in position are the
 * state that links the two. While settings are being edited, input, zoom and turning stop, but the
 * camera goes on following.
 */
#include "cameras/TopDownCamera.h"

#include "cameras/CameraMotion.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace game {

TB_REGISTER_TYPE(TopDownCamera);

using platform::Vector3;

void TopDownCamera::PositionSettings::Reflect(platform::TypeBuilder<PositionSettings>& t) {
    t.Field("distanceFromTarget", &PositionSettings::distanceFromTarget)
        .Field("allowZoom", &PositionSettings::allowZoom)
        .Field("zoomSmooth", &PositionSettings::zoomSmooth)
        .Field("zoomStep", &PositionSettings::zoomStep)
        .Field("maxZoom", &PositionSettings::maxZoom)
        .Field("minZoom", &PositionSettings::minZoom)
        .Field("smoothFollow", &PositionSettings::smoothFollow)
        .Field("smooth", &PositionSettings::smooth)
        .Field("newDistance", &PositionSettings::newDistance);
}

void TopDownCamera::OrbitSettings::Reflect(platform::TypeBuilder<OrbitSettings>& t) {
    t.Field("xRotation", &OrbitSettings::xRotation)
        .Field("yRotation", &OrbitSettings::yRotation)
        .Field("allowOrbit", &OrbitSettings::allowOrbit)
        .Field("yOrbitSmooth", &OrbitSettings::yOrbitSmooth);
}

void TopDownCamera::InputSettings::Reflect(platform::TypeBuilder<InputSettings>& t) {
    t.Field("MOUSE_ORBIT", &InputSettings::MOUSE_ORBIT).Field("ZOOM", &InputSettings::ZOOM);
}

void TopDownCamera::MobileSettings::Reflect(platform::TypeBuilder<MobileSettings>& t) {
    t.Field("useMobileInput", &MobileSettings::useMobileInput)
        .Field("minimumPinchDelta", &MobileSettings::minimumPinchDelta)
        .Field("minimumTurnAngle", &MobileSettings::minimumTurnAngle);
}

void TopDownCamera::Reflect(platform::TypeBuilder<TopDownCamera>& t) {
    t.Field("target", &TopDownCamera::target)
        .Field("position", &TopDownCamera::position)
        .Field("orbit", &TopDownCamera::orbit)
        .Field("input", &TopDownCamera::input)
        .Field("mobile", &TopDownCamera::mobile)
        .Operation("SetCameraTarget", &TopDownCamera::SetCameraTarget);
    ReflectEditing(t);
}

void TopDownCamera::SetCameraTarget(platform::SceneObject* t) {
    target = t;
    if (!t) platform::Log::Error("Your camera needs a target");
}

void TopDownCamera::Start() {
    SetCameraTarget(target.get());
    if (target) MoveToTarget();
    // Built whatever the input mode, so useMobileInput can be switched on later without ReadInput
    // dereferencing null.
    multiTouch =
        std::make_unique<MultitouchHandler>(mobile.minimumPinchDelta, mobile.minimumTurnAngle);
}

void TopDownCamera::Update() {
    if (!editingSettings) ReadInput();
    if (position.allowZoom && !editingSettings) Zoom();
}

void TopDownCamera::ReadInput() {
    if (mobile.useMobileInput) {
        // In touch mode mouseOrbitInput holds an amount of turn, while in axis mode it is only a
        // gate; Turn treats the two differently.
        camera::ReadTouch(*multiTouch, zoomInput, mouseOrbitInput);
        return;
    }
    camera::ReadAxisRaw(input.MOUSE_ORBIT, mouseOrbitInput, camera::kInvalidOrbitInput);
    zoomInput = platform::Input::GetAxisRaw(input.ZOOM);
}

void TopDownCamera::Zoom() {
    // Distances are negative, so the limits go in numerical order, -60 before -30, the reverse of
    // RTSCamera's call. A positive input gives a positive step, toward zero and so nearer.
    camera::ZoomToward(position.distanceFromTarget, position.newDistance,
                       zoomInput * position.zoomStep, position.minZoom, position.maxZoom,
                       position.zoomSmooth);
}

void TopDownCamera::FixedUpdate() {
    if (!target) return;
    MoveToTarget();
    LookAtTarget();
    Turn();
}

void TopDownCamera::MoveToTarget() {
    platform::Transform& self = transform();
    // The yaw is the world's, without the target's own, so the camera does not swing when the
    // target turns.
    const platform::Quaternion r = platform::math::Euler({orbit.xRotation, orbit.yRotation, 0.0f});
    // A negative distance cancels the -1. At the default pitch of -65, a distance of -50 puts the
    // camera about 45.3 above the target and 21.1 to the side.
    destination = target->transform().position() +
                  r * Vector3(0.0f, 0.0f, -1.0f) * position.distanceFromTarget;
    camera::FollowTo(self, destination, position.smoothFollow, camVelocity, position.smooth);
}

void TopDownCamera::LookAtTarget() {
    platform::Transform& self = transform();
    const Vector3 toTarget = target->transform().position() - self.position();
    // With the camera on the target there is no direction to look along, so the old rotation is
    // kept.
    if (glm::dot(toTarget, toTarget) < 1e-12f) return;
    self.SetRotation(platform::math::LookRotation(toTarget));
}

void TopDownCamera::Turn() {
    if (editingSettings || !orbit.allowOrbit) return;
    if (mobile.useMobileInput) {
        // The twist is scaled by time: 3 at a yOrbitSmooth of 0.5 over a 0.02 s step adds 0.02 *
        // (3 * 0.5 * 20) = 0.6. The mouse branch is not: a move of 4 adds 2.
        orbit.yRotation +=
            platform::Time::deltaTime() * (mouseOrbitInput * orbit.yOrbitSmooth * 20.0f);
    } else if (mouseOrbitInput > 0.0f) {
        orbit.yRotation += platform::Input::GetAxis("Mouse X") * orbit.yOrbitSmooth;
    }
}

}  // namespace game

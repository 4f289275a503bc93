/*
 * Drives a camera that slides over the terrain and holds a set distance from the ground along its
 * line of sight. Unless settings are being edited, Update turns each frame's input into a zoom
 * distance, a yaw and a shifted position; it then writes the rotation. FixedUpdate casts a ray
 * along that rotation and eases the camera toward the wanted distance from the hit. The two halves
 * meet in the transform and in position.distanceFromGround. Start must run first, since it builds
 * the touch handlers that Update dereferences in touch mode.
 */
#include "cameras/RTSCamera.h"

#include "cameras/CameraMotion.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace game {

TB_REGISTER_TYPE(RTSCamera);

using platform::Vector2;
using platform::Vector3;

void RTSCamera::PositionSettings::Reflect(platform::TypeBuilder<PositionSettings>& t) {
    t.Field("invertPan", &PositionSettings::invertPan)
        .Field("panSmooth", &PositionSettings::panSmooth)
        .Field("distanceFromGround", &PositionSettings::distanceFromGround)
        .Field("allowZoom", &PositionSettings::allowZoom)
        .Field("zoomSmooth", &PositionSettings::zoomSmooth)
        .Field("zoomStep", &PositionSettings::zoomStep)
        .Field("maxZoom", &PositionSettings::maxZoom)
        .Field("minZoom", &PositionSettings::minZoom)
        .Field("newDistance", &PositionSettings::newDistance);
}

void RTSCamera::OrbitSettings::Reflect(platform::TypeBuilder<OrbitSettings>& t) {
    t.Field("xRotation", &OrbitSettings::xRotation)
        .Field("yRotation", &OrbitSettings::yRotation)
        .Field("allowYOrbit", &OrbitSettings::allowYOrbit)
        .Field("yOrbitSmooth", &OrbitSettings::yOrbitSmooth);
}

void RTSCamera::InputSettings::Reflect(platform::TypeBuilder<InputSettings>& t) {
    t.Field("PAN", &InputSettings::PAN)
        .Field("ORBIT_Y", &InputSettings::ORBIT_Y)
        .Field("ZOOM", &InputSettings::ZOOM);
}

void RTSCamera::MobileSettings::Reflect(platform::TypeBuilder<MobileSettings>& t) {
    t.Field("useMobileInput", &MobileSettings::useMobileInput)
        .Field("minimumPinchDelta", &MobileSettings::minimumPinchDelta)
        .Field("minimumTurnAngle", &MobileSettings::minimumTurnAngle);
}

void RTSCamera::Reflect(platform::TypeBuilder<RTSCamera>& t) {
    t.Field("groundLayer", &RTSCamera::groundLayer)
        .Field("position", &RTSCamera::position)
        .Field("orbit", &RTSCamera::orbit)
        .Field("input", &RTSCamera::input)
        .Field("mobile", &RTSCamera::mobile);
    ReflectEditing(t);
}

void RTSCamera::Start() {
    panInput = 0.0f;
    orbitInput = 0.0f;
    zoomInput = 0.0f;
    // Both handlers are built even when touch input is off, so useMobileInput can be turned on
    // later without ReadInput meeting a null pointer.
    singleTouch = std::make_unique<TouchHandler>();
    multiTouch =
        std::make_unique<MultitouchHandler>(mobile.minimumPinchDelta, mobile.minimumTurnAngle);
}

void RTSCamera::Update() {
    if (!editingSettings) {
        ReadInput();
        if (position.allowZoom) Zoom();
        if (mobile.useMobileInput) {
            if (orbit.allowYOrbit) TouchTurn();
            // The handler keeps its last touch after the finger lifts or a second one lands, so
            // the phase can be stale and the touch count is tested as well.
            const platform::Touch& touch = singleTouch->TouchInput();
            Pan(touch.phase == platform::TouchPhase::Moved && platform::Input::touchCount() == 1,
                singleTouch->DragInput());
        } else {
            if (orbit.allowYOrbit) AxisTurn();
            Pan(panInput > 0.0f,
                {platform::Input::GetAxis("Mouse X"), platform::Input::GetAxis("Mouse Y")});
        }
    }
    // Done outside the editing check, so angles changed while editing still show. Pan has already
    // run and used the previous rotation.
    transform().SetRotation(platform::math::Euler({orbit.xRotation, orbit.yRotation, 0.0f}));
}

void RTSCamera::ReadInput() {
    if (mobile.useMobileInput) {
        singleTouch->UpdateTouchInput();
        camera::ReadTouch(*multiTouch, zoomInput, orbitInput);
        return;
    }
    camera::ReadAxis(input.PAN, panInput,
                     "Invalid pan input. Please insert a valid value such as Fire1");
    camera::ReadAxis(input.ORBIT_Y, orbitInput,
                     "Invalid orbit input. Please insert a valid value such as Fire2");
    zoomInput = platform::Input::GetAxis(input.ZOOM);
}

void RTSCamera::Zoom() {
    // Distances are positive here, so nearer means smaller: the input is negated and the limits go
    // in numerical order, 25 before 80 by default.
    camera::ZoomToward(position.distanceFromGround, position.newDistance, -zoomInput,
                       position.maxZoom, position.minZoom, position.zoomSmooth);
}

void RTSCamera::AxisTurn() {
    if (orbitInput <= 0.0f) return;
    orbit.yRotation +=
        platform::Input::GetAxis("Mouse X") * orbit.yOrbitSmooth * platform::Time::deltaTime();
}

void RTSCamera::TouchTurn() {
    // Here orbitInput is the amount, not a gate as in AxisTurn: 2, with a yOrbitSmooth of 0.5 and
    // a 0.02 s frame, adds 0.02 * (2 * 0.5 * 6.5) = 0.13.
    orbit.yRotation += platform::Time::deltaTime() * (orbitInput * orbit.yOrbitSmooth * 6.5f);
}

void RTSCamera::Pan(bool moving, Vector2 amount) {
    platform::Transform& self = transform();
    targetPos = self.position();
    panDirection = position.invertPan ? -1 : 1;
    if (moving) {
        // With invertPan, a panSmooth of 7 and a 0.02 s frame, this is -0.14, so an amount of 2
        // moves the camera 0.28 against the drag.
        const float scale =
            position.panSmooth * static_cast<float>(panDirection) * platform::Time::deltaTime();
        const Vector3 right = self.right();
        // Forward over the ground, whatever the pitch.
        const Vector3 ahead = glm::cross(right, platform::axis::kUp);
        targetPos += right * amount.x * scale;
        targetPos += ahead * amount.y * scale;
    }
    self.SetPosition(targetPos);
}

void RTSCamera::FixedUpdate() {
    platform::Transform& self = transform();
    platform::RaycastHit hit;
    // With no ground within 100 units ahead, the camera stays where it is.
    if (!platform::Physics::Raycast(self.position(), self.forward(), hit, 100.0f, groundLayer)) {
        return;
    }
    const Vector3 away = self.position() - hit.point;
    // A camera standing on the ground has no direction to back away along.
    if (glm::dot(away, away) < 1e-12f) return;
    // The distance runs along the view ray, not straight down: at a pitch of 50 over level ground,
    // 40 units leave the camera about 30.6 up.
    destination = hit.point + glm::normalize(away) * position.distanceFromGround;
    self.SetPosition(platform::math::SmoothDamp(self.position(), destination, camVel, 0.3f,
                                                platform::Time::deltaTime()));
}

}  // namespace game

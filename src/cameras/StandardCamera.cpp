/*
 * Keeps a camera on an orbit around a point near its target. Update gathers input, moves the zoom
 * distance and draws debug lines, while FixedUpdate places the camera, aims it, applies orbit
 * input and then runs the collision test. Because orbit and collision come last in the step, their
 * results take effect in the next step's MoveToTarget. The methods share targetPos and
 * destination, which MoveToTarget must fill before the aiming and collision code reads them.
 * Without a target, FixedUpdate leaves the camera alone.
 */
#include "cameras/StandardCamera.h"

#include "cameras/CameraMotion.h"
#include "cameras/CollisionHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/debug/DebugDraw.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace game {

TB_REGISTER_TYPE(StandardCamera);

using platform::Vector3;

void StandardCamera::PositionSettings::Reflect(platform::TypeBuilder<PositionSettings>& t) {
    t.Field("targetPosOffset", &PositionSettings::targetPosOffset)
        .Field("distanceFromTarget", &PositionSettings::distanceFromTarget)
        .Field("zoomSmooth", &PositionSettings::zoomSmooth)
        .Field("zoomStep", &PositionSettings::zoomStep)
        .Field("maxZoom", &PositionSettings::maxZoom)
        .Field("minZoom", &PositionSettings::minZoom)
        .Field("smoothFollow", &PositionSettings::smoothFollow)
        .Field("smooth", &PositionSettings::smooth)
        .Field("newDistance", &PositionSettings::newDistance)
        .Field("adjustmentDistance", &PositionSettings::adjustmentDistance);
}

void StandardCamera::OrbitSettings::Reflect(platform::TypeBuilder<OrbitSettings>& t) {
    t.Field("xRotation", &OrbitSettings::xRotation)
        .Field("yRotation", &OrbitSettings::yRotation)
        .Field("maxXRotation", &OrbitSettings::maxXRotation)
        .Field("minXRotation", &OrbitSettings::minXRotation)
        .Field("xOrbitSmooth", &OrbitSettings::xOrbitSmooth)
        .Field("yOrbitSmooth", &OrbitSettings::yOrbitSmooth)
        .Field("allowOrbit", &OrbitSettings::allowOrbit)
        .Field("rotateWithTarget", &OrbitSettings::rotateWithTarget);
}

void StandardCamera::InputSettings::Reflect(platform::TypeBuilder<InputSettings>& t) {
    t.Field("MOUSE_ORBIT", &InputSettings::MOUSE_ORBIT)
        .Field("ZOOM", &InputSettings::ZOOM)
        .Field("allowZoomInput", &InputSettings::allowZoomInput);
}

void StandardCamera::DebugSettings::Reflect(platform::TypeBuilder<DebugSettings>& t) {
    t.Field("drawDesiredCollisionLines", &DebugSettings::drawDesiredCollisionLines)
        .Field("drawAdjustedCollisionLines", &DebugSettings::drawAdjustedCollisionLines);
}

void StandardCamera::Reflect(platform::TypeBuilder<StandardCamera>& t) {
    t.Field("target", &StandardCamera::target)
        .Field("useCollision", &StandardCamera::useCollision)
        .Field("position", &StandardCamera::position)
        .Field("orbit", &StandardCamera::orbit)
        .Field("input", &StandardCamera::input)
        .Field("debug", &StandardCamera::debug)
        .Operation("SetCameraTarget", &StandardCamera::SetCameraTarget);
    ReflectEditing(t);
}

void StandardCamera::Start() {
    collision = GetComponent<CollisionHandler>();
    // Passing the target back through the setter changes nothing when it is set, but logs the
    // error when it is not.
    SetCameraTarget(target.get());
    zoomInput = 0.0f;
    mouseOrbitInput = 0.0f;
    if (target) {
        // Must come before the collision update below, which needs the destination and targetPos
        // computed here.
        MoveToTarget();
        if (collision) {
            collision->Initialize(platform::Camera::main());
            collision->UpdateCollisionHandler(destination, targetPos);
        }
    }
}

void StandardCamera::SetCameraTarget(platform::SceneObject* t) {
    // Null is stored too, and it stops FixedUpdate from moving the camera until a new target is
    // given.
    target = t;
    if (!t) platform::Log::Error("Your camera needs a target.");
}

void StandardCamera::Update() {
    ReadInput();
    ZoomInOnTarget();
    DrawDebugLines();
}

void StandardCamera::ReadInput() {
    if (input.allowZoomInput) zoomInput = platform::Input::GetAxisRaw(input.ZOOM);
    // The zoom axis is read even while editing, but ZoomInOnTarget ignores it then; the orbit
    // input keeps its last value, and OrbitTarget ignores that as well.
    if (editingSettings) return;
    camera::ReadAxisRaw(input.MOUSE_ORBIT, mouseOrbitInput, camera::kInvalidOrbitInput);
}

void StandardCamera::ZoomInOnTarget() {
    if (editingSettings) return;
    // Input moves the goal and the distance follows it. From -8, an input of 1 with a zoomStep of
    // 2 sets the goal to -6; with a zoomSmooth of 100 and a 0.005 s frame the weight is 0.5, so
    // the distance becomes -7.
    position.newDistance += position.zoomStep * zoomInput;
    position.distanceFromTarget =
        platform::math::Lerp(position.distanceFromTarget, position.newDistance,
                             position.zoomSmooth * platform::Time::deltaTime());
    // Distances are negative, so maxZoom (-2) is the near limit and minZoom (-15) the far one. The
    // goal is pulled back together with the distance; otherwise it would stay past the limit, and
    // input the other way would first have to use up the excess.
    if (position.distanceFromTarget > position.maxZoom) {
        position.distanceFromTarget = position.maxZoom;
        position.newDistance = position.maxZoom;
    }
    if (position.distanceFromTarget < position.minZoom) {
        position.distanceFromTarget = position.minZoom;
        position.newDistance = position.minZoom;
    }
}

void StandardCamera::DrawDebugLines() const {
    if (!collision || !collision->initialized()) return;
    const auto& desired = collision->desiredCameraClipPoints;
    const auto& adjusted = collision->adjustedCameraClipPoints;
    // Both lists are bounds-checked because one index serves them both.
    for (std::size_t i = 0; i < 5 && i < desired.size() && i < adjusted.size(); ++i) {
        if (debug.drawDesiredCollisionLines) {
            platform::Debug::DrawLine(targetPos, desired[i], {1.0f, 1.0f, 1.0f, 1.0f});
        }
        if (debug.drawAdjustedCollisionLines) {
            platform::Debug::DrawLine(targetPos, adjusted[i], {0.0f, 1.0f, 0.0f, 1.0f});
        }
    }
}

void StandardCamera::FixedUpdate() {
    if (!target) return;
    MoveToTarget();
    LookAtTarget();
    OrbitTarget();
    if (useCollision && collision && collision->initialized()) {
        // The handler gets the full-distance destination, not the shortened goal, so the test does
        // not depend on how far the camera is already pulled in.
        collision->UpdateCollisionHandler(destination, targetPos);
        position.adjustmentDistance = collision->GetAdjustedDistanceWithRayFrom(targetPos);
    }
}

void StandardCamera::MoveToTarget() {
    platform::Transform& self = transform();
    // Height is added along the world's up axis, but the x and z offsets follow the camera's own
    // axes, so when they are not zero the point shifts as the camera turns.
    targetPos =
        target->transform().position() + Vector3(0.0f, 1.0f, 0.0f) * position.targetPosOffset.y +
        self.forward() * position.targetPosOffset.z + self.right() * position.targetPosOffset.x;
    float yaw = orbit.yRotation;
    if (orbit.rotateWithTarget) yaw += target->transform().eulerAngles().y;
    const platform::Quaternion r = platform::math::Euler({orbit.xRotation, yaw, 0.0f});
    // The -1 and a negative distance cancel: with no rotation, -8 puts the camera 8 units along +z
    // from targetPos. The default yaw of -180, added to the target's yaw, turns that side to the
    // target's back.
    destination = targetPos + r * Vector3(0.0f, 0.0f, -1.0f) * position.distanceFromTarget;
    Vector3 goal = destination;
    if (collision && collision->colliding && useCollision) {
        // The axis is +1 here, so adjustmentDistance has the opposite sign to distanceFromTarget:
        // 3 lies on the same side as a distance of -3.
        adjustedDestination =
            targetPos + r * Vector3(0.0f, 0.0f, 1.0f) * position.adjustmentDistance;
        goal = adjustedDestination;
    }
    camera::FollowTo(self, goal, position.smoothFollow, camVel, position.smooth);
}

void StandardCamera::LookAtTarget() {
    platform::Transform& self = transform();
    // Aims at the raised targetPos, not the target's origin, and from the position MoveToTarget
    // has just set.
    const platform::Quaternion goal = platform::math::LookRotation(targetPos - self.position());
    self.SetRotation(
        platform::math::Nlerp(self.rotation(), goal, platform::Time::deltaTime() * 100.0f));
}

void StandardCamera::OrbitTarget() {
    if (editingSettings || !orbit.allowOrbit) return;
    if (mouseOrbitInput > 0.0f) {
        orbit.xRotation += platform::Input::GetAxis("Mouse Y") * orbit.xOrbitSmooth;
        orbit.yRotation += platform::Input::GetAxis("Mouse X") * orbit.yOrbitSmooth;
    }
    // Clamped even when the orbit button is up, so a pitch set elsewhere is also brought into
    // range. A pitch of 24 plus a mouse move of 4 at 0.5 gives 26, which is cut to 25. Yaw has no
    // limit.
    if (orbit.xRotation > orbit.maxXRotation) orbit.xRotation = orbit.maxXRotation;
    if (orbit.xRotation < orbit.minXRotation) orbit.xRotation = orbit.minXRotation;
}

}  // namespace game

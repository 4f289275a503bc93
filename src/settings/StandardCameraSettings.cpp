#include "settings/StandardCameraSettings.h"

#include "cameras/ObstructionHandler.h"
#include "cameras/StandardCamera.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "settings/PanelFields.h"

namespace game {

TB_REGISTER_TYPE(StandardCameraSettings);

void StandardCameraSettings::Reflect(platform::TypeBuilder<StandardCameraSettings>& t) {
    t.Field("xOffsetField", &StandardCameraSettings::xOffsetField)
        .Field("yOffsetField", &StandardCameraSettings::yOffsetField)
        .Field("zOffsetField", &StandardCameraSettings::zOffsetField)
        .Field("distanceField", &StandardCameraSettings::distanceField)
        .Field("zoomSmoothField", &StandardCameraSettings::zoomSmoothField)
        .Field("zoomStepField", &StandardCameraSettings::zoomStepField)
        .Field("maxZoomField", &StandardCameraSettings::maxZoomField)
        .Field("minZoomField", &StandardCameraSettings::minZoomField)
        .Field("smoothFollowField", &StandardCameraSettings::smoothFollowField)
        .Field("useSmoothFollowField", &StandardCameraSettings::useSmoothFollowField)
        .Field("maxXOrbitField", &StandardCameraSettings::maxXOrbitField)
        .Field("minXOrbitField", &StandardCameraSettings::minXOrbitField)
        .Field("xOrbitSmoothField", &StandardCameraSettings::xOrbitSmoothField)
        .Field("yOrbitSmoothField", &StandardCameraSettings::yOrbitSmoothField)
        .Field("allowOrbitField", &StandardCameraSettings::allowOrbitField)
        .Field("rotateWithTargetField", &StandardCameraSettings::rotateWithTargetField)
        .Field("orbitInputField", &StandardCameraSettings::orbitInputField)
        .Field("useCollisionField", &StandardCameraSettings::useCollisionField)
        .Field("fadeObstructionsField", &StandardCameraSettings::fadeObstructionsField)
        .Field("highlightTargetField", &StandardCameraSettings::highlightTargetField)
        .Operation("InitializeSettings", &StandardCameraSettings::InitializeSettings)
        .Operation("Reset", &StandardCameraSettings::Reset)
        .Operation("SetOffsetX", &StandardCameraSettings::SetOffsetX)
        .Operation("SetOffsetY", &StandardCameraSettings::SetOffsetY)
        .Operation("SetOffsetZ", &StandardCameraSettings::SetOffsetZ)
        .Operation("SetDistance", &StandardCameraSettings::SetDistance)
        .Operation("SetZoomSmooth", &StandardCameraSettings::SetZoomSmooth)
        .Operation("SetZoomStep", &StandardCameraSettings::SetZoomStep)
        .Operation("SetMaxZoom", &StandardCameraSettings::SetMaxZoom)
        .Operation("SetMinZoom", &StandardCameraSettings::SetMinZoom)
        .Operation("SetFollowSmooth", &StandardCameraSettings::SetFollowSmooth)
        .Operation("SetSmoothFollow", &StandardCameraSettings::SetSmoothFollow)
        .Operation("SetMaxXOrbit", &StandardCameraSettings::SetMaxXOrbit)
        .Operation("SetMinXOrbit", &StandardCameraSettings::SetMinXOrbit)
        .Operation("SetXOrbitSmooth", &StandardCameraSettings::SetXOrbitSmooth)
        .Operation("SetYOrbitSmooth", &StandardCameraSettings::SetYOrbitSmooth)
        .Operation("SetAllowOrbit", &StandardCameraSettings::SetAllowOrbit)
        .Operation("SetRotateWithTarget", &StandardCameraSettings::SetRotateWithTarget)
        .Operation("SetOrbitInput", &StandardCameraSettings::SetOrbitInput)
        .Operation("SetCollisions", &StandardCameraSettings::SetCollisions)
        .Operation("SetFadeObstructions", &StandardCameraSettings::SetFadeObstructions)
        .Operation("SetHighlightTarget", &StandardCameraSettings::SetHighlightTarget);
}

void StandardCameraSettings::InitializeSettings() {
    platform::Camera* main = platform::Camera::main();
    camera = main ? main->object().GetComponent<StandardCamera>() : nullptr;
    TargetHandler();
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    panel::Fill(*this, xOffsetField, keys->STANDARD_LOCAL_OFFSET_X(),
                camera ? camera->position.targetPosOffset.x : 0.0f,
                &StandardCameraSettings::SetOffsetX);
    panel::Fill(*this, yOffsetField, keys->STANDARD_LOCAL_OFFSET_Y(),
                camera ? camera->position.targetPosOffset.y : 0.0f,
                &StandardCameraSettings::SetOffsetY);
    panel::Fill(*this, zOffsetField, keys->STANDARD_LOCAL_OFFSET_Z(),
                camera ? camera->position.targetPosOffset.z : 0.0f,
                &StandardCameraSettings::SetOffsetZ);
    panel::Fill(*this, distanceField, keys->STANDARD_DISTANCE(),
                camera ? camera->position.distanceFromTarget : 0.0f,
                &StandardCameraSettings::SetDistance);
    panel::Fill(*this, zoomSmoothField, keys->STANDARD_ZOOM_SMOOTH(),
                camera ? camera->position.zoomSmooth : 0.0f,
                &StandardCameraSettings::SetZoomSmooth);
    panel::Fill(*this, zoomStepField, keys->STANDARD_ZOOM_STEP(),
                camera ? camera->position.zoomStep : 0.0f, &StandardCameraSettings::SetZoomStep);
    panel::Fill(*this, maxZoomField, keys->STANDARD_MAX_ZOOM(),
                camera ? camera->position.maxZoom : 0.0f, &StandardCameraSettings::SetMaxZoom);
    panel::Fill(*this, minZoomField, keys->STANDARD_MIN_ZOOM(),
                camera ? camera->position.minZoom : 0.0f, &StandardCameraSettings::SetMinZoom);
    panel::Fill(*this, smoothFollowField, keys->STANDARD_FOLLOW_SMOOTH(),
                camera ? camera->position.smooth : 0.0f, &StandardCameraSettings::SetFollowSmooth);
    panel::Fill(*this, useSmoothFollowField, keys->STANDARD_USE_SMOOTH_FOLLOW(),
                camera && camera->position.smoothFollow, &StandardCameraSettings::SetSmoothFollow);
    panel::Fill(*this, maxXOrbitField, keys->STANDARD_MAX_X_ORBIT(),
                camera ? camera->orbit.maxXRotation : 0.0f, &StandardCameraSettings::SetMaxXOrbit);
    panel::Fill(*this, minXOrbitField, keys->STANDARD_MIN_X_ORBIT(),
                camera ? camera->orbit.minXRotation : 0.0f, &StandardCameraSettings::SetMinXOrbit);
    panel::Fill(*this, xOrbitSmoothField, keys->STANDARD_X_ORBIT_SMOOTH(),
                camera ? camera->orbit.xOrbitSmooth : 0.0f,
                &StandardCameraSettings::SetXOrbitSmooth);
    panel::Fill(*this, yOrbitSmoothField, keys->STANDARD_Y_ORBIT_SMOOTH(),
                camera ? camera->orbit.yOrbitSmooth : 0.0f,
                &StandardCameraSettings::SetYOrbitSmooth);
    panel::Fill(*this, allowOrbitField, keys->STANDARD_ALLOW_ORBIT(),
                camera && camera->orbit.allowOrbit, &StandardCameraSettings::SetAllowOrbit);
    panel::Fill(*this, rotateWithTargetField, keys->STANDARD_ROTATE_WITH_TARGET(),
                camera && camera->orbit.rotateWithTarget,
                &StandardCameraSettings::SetRotateWithTarget);
    panel::Fill(*this, orbitInputField, keys->STANDARD_ORBIT_INPUT(),
                camera ? camera->input.MOUSE_ORBIT : std::string(),
                &StandardCameraSettings::SetOrbitInput);
    panel::Fill(*this, useCollisionField, keys->STANDARD_USE_COLLISION(),
                camera && camera->useCollision, &StandardCameraSettings::SetCollisions);
    panel::Fill(*this, fadeObstructionsField, keys->STANDARD_FADE_OBSTRUCTIONS(),
                obstructionHandler && obstructionHandler->obstructionSetting.active,
                &StandardCameraSettings::SetFadeObstructions);
    panel::Fill(*this, highlightTargetField, keys->STANDARD_HIGHLIGHT_TARGET(),
                obstructionHandler && obstructionHandler->obstructionSetting.changeTargetColor,
                &StandardCameraSettings::SetHighlightTarget);
}

void StandardCameraSettings::Reset() {
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    platform::Settings::SetFloat(keys->STANDARD_LOCAL_OFFSET_X(), 0.0f);
    platform::Settings::SetFloat(keys->STANDARD_LOCAL_OFFSET_Y(), 0.0f);
    platform::Settings::SetFloat(keys->STANDARD_LOCAL_OFFSET_Z(), 0.0f);
    platform::Settings::SetFloat(keys->STANDARD_DISTANCE(), -8.0f);
    platform::Settings::SetFloat(keys->STANDARD_ZOOM_SMOOTH(), 2.0f);
    platform::Settings::SetFloat(keys->STANDARD_ZOOM_STEP(), 10.0f);
    platform::Settings::SetFloat(keys->STANDARD_MAX_ZOOM(), -2.0f);
    platform::Settings::SetFloat(keys->STANDARD_MIN_ZOOM(), -15.0f);
    platform::Settings::SetFloat(keys->STANDARD_FOLLOW_SMOOTH(), 0.05f);
    panel::StoreFlag(keys->STANDARD_USE_SMOOTH_FOLLOW(), true);
    platform::Settings::SetFloat(keys->STANDARD_MAX_X_ORBIT(), 25.0f);
    platform::Settings::SetFloat(keys->STANDARD_MIN_X_ORBIT(), -50.0f);
    platform::Settings::SetFloat(keys->STANDARD_X_ORBIT_SMOOTH(), 5.0f);
    platform::Settings::SetFloat(keys->STANDARD_Y_ORBIT_SMOOTH(), 5.0f);
    panel::StoreFlag(keys->STANDARD_ALLOW_ORBIT(), true);
    panel::StoreFlag(keys->STANDARD_ROTATE_WITH_TARGET(), true);
    platform::Settings::SetString(keys->STANDARD_ORBIT_INPUT(), "Fire1");
    panel::StoreFlag(keys->STANDARD_USE_COLLISION(), true);
    panel::StoreFlag(keys->STANDARD_FADE_OBSTRUCTIONS(), false);
    panel::StoreFlag(keys->STANDARD_HIGHLIGHT_TARGET(), false);
    InitializeSettings();
}

void StandardCameraSettings::SetOffsetX() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !xOffsetField) return;
    panel::Store(*xOffsetField, keys->STANDARD_LOCAL_OFFSET_X(),
                 camera ? &camera->position.targetPosOffset.x : nullptr);
}

void StandardCameraSettings::SetOffsetY() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !yOffsetField) return;
    panel::Store(*yOffsetField, keys->STANDARD_LOCAL_OFFSET_Y(),
                 camera ? &camera->position.targetPosOffset.y : nullptr);
}

void StandardCameraSettings::SetOffsetZ() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !zOffsetField) return;
    panel::Store(*zOffsetField, keys->STANDARD_LOCAL_OFFSET_Z(),
                 camera ? &camera->position.targetPosOffset.z : nullptr);
}

void StandardCameraSettings::SetDistance() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !distanceField) return;
    panel::Store(*distanceField, keys->STANDARD_DISTANCE(),
                 camera ? &camera->position.distanceFromTarget : nullptr);
}

void StandardCameraSettings::SetZoomSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !zoomSmoothField) return;
    panel::Store(*zoomSmoothField, keys->STANDARD_ZOOM_SMOOTH(),
                 camera ? &camera->position.zoomSmooth : nullptr);
}

void StandardCameraSettings::SetZoomStep() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !zoomStepField) return;
    panel::Store(*zoomStepField, keys->STANDARD_ZOOM_STEP(),
                 camera ? &camera->position.zoomStep : nullptr);
}

void StandardCameraSettings::SetMaxZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !maxZoomField) return;
    panel::Store(*maxZoomField, keys->STANDARD_MAX_ZOOM(),
                 camera ? &camera->position.maxZoom : nullptr);
}

void StandardCameraSettings::SetMinZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !minZoomField) return;
    panel::Store(*minZoomField, keys->STANDARD_MIN_ZOOM(),
                 camera ? &camera->position.minZoom : nullptr);
}

void StandardCameraSettings::SetFollowSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !smoothFollowField) return;
    panel::Store(*smoothFollowField, keys->STANDARD_FOLLOW_SMOOTH(),
                 camera ? &camera->position.smooth : nullptr);
}

void StandardCameraSettings::SetSmoothFollow() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !useSmoothFollowField) return;
    panel::Store(*useSmoothFollowField, keys->STANDARD_USE_SMOOTH_FOLLOW(),
                 camera ? &camera->position.smoothFollow : nullptr);
}

void StandardCameraSettings::SetMaxXOrbit() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !maxXOrbitField) return;
    panel::Store(*maxXOrbitField, keys->STANDARD_MAX_X_ORBIT(),
                 camera ? &camera->orbit.maxXRotation : nullptr);
}

void StandardCameraSettings::SetMinXOrbit() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !minXOrbitField) return;
    panel::Store(*minXOrbitField, keys->STANDARD_MIN_X_ORBIT(),
                 camera ? &camera->orbit.minXRotation : nullptr);
}

void StandardCameraSettings::SetXOrbitSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !xOrbitSmoothField) return;
    panel::Store(*xOrbitSmoothField, keys->STANDARD_X_ORBIT_SMOOTH(),
                 camera ? &camera->orbit.xOrbitSmooth : nullptr);
}

void StandardCameraSettings::SetYOrbitSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !yOrbitSmoothField) return;
    panel::Store(*yOrbitSmoothField, keys->STANDARD_Y_ORBIT_SMOOTH(),
                 camera ? &camera->orbit.yOrbitSmooth : nullptr);
}

void StandardCameraSettings::SetAllowOrbit() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !allowOrbitField) return;
    panel::Store(*allowOrbitField, keys->STANDARD_ALLOW_ORBIT(),
                 camera ? &camera->orbit.allowOrbit : nullptr);
}

void StandardCameraSettings::SetRotateWithTarget() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !rotateWithTargetField) return;
    panel::Store(*rotateWithTargetField, keys->STANDARD_ROTATE_WITH_TARGET(),
                 camera ? &camera->orbit.rotateWithTarget : nullptr);
}

void StandardCameraSettings::SetOrbitInput() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !orbitInputField) return;
    panel::Store(*orbitInputField, keys->STANDARD_ORBIT_INPUT(),
                 camera ? &camera->input.MOUSE_ORBIT : nullptr);
}

void StandardCameraSettings::SetCollisions() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !useCollisionField) return;
    panel::Store(*useCollisionField, keys->STANDARD_USE_COLLISION(),
                 camera ? &camera->useCollision : nullptr);
}

void StandardCameraSettings::SetFadeObstructions() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !fadeObstructionsField) return;
    if (!TargetHandler()) {
        platform::Log::Info("Your target is missing the ObstructionHandler component.");
        return;
    }
    panel::Store(*fadeObstructionsField, keys->STANDARD_FADE_OBSTRUCTIONS(),
                 &obstructionHandler->obstructionSetting.active);
}

void StandardCameraSettings::SetHighlightTarget() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !highlightTargetField) return;
    if (!TargetHandler()) {
        platform::Log::Info("Your target is missing the ObstructionHandler component.");
        return;
    }
    panel::Store(*highlightTargetField, keys->STANDARD_HIGHLIGHT_TARGET(),
                 &obstructionHandler->obstructionSetting.changeTargetColor);
}

ObstructionHandler* StandardCameraSettings::TargetHandler() {
    platform::SceneObject* target = camera ? camera->target.get() : nullptr;
    obstructionHandler =
        target ? target->GetComponentInChildren<ObstructionHandler>(true) : nullptr;
    return obstructionHandler.get();
}

void StandardCameraSettings::ApplyObstructionToggles() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !TargetHandler()) return;
    // Never stored: the new handler's own values stand, as on a first fill.
    panel::Fill(*this, fadeObstructionsField, keys->STANDARD_FADE_OBSTRUCTIONS(),
                obstructionHandler->obstructionSetting.active,
                &StandardCameraSettings::SetFadeObstructions);
    panel::Fill(*this, highlightTargetField, keys->STANDARD_HIGHLIGHT_TARGET(),
                obstructionHandler->obstructionSetting.changeTargetColor,
                &StandardCameraSettings::SetHighlightTarget);
}

void StandardCameraSettings::OnPointerEnter(const platform::PointerEventData&) {
    IsEditing.Invoke(true);
}

void StandardCameraSettings::OnPointerExit(const platform::PointerEventData&) {
    IsEditing.Invoke(false);
}

}  // namespace game

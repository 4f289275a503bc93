#include "settings/TopDownCameraSettings.h"

#include "cameras/ObstructionHandler.h"
#include "cameras/TopDownCamera.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "settings/PanelFields.h"

namespace game {

TB_REGISTER_TYPE(TopDownCameraSettings);

void TopDownCameraSettings::Reflect(platform::TypeBuilder<TopDownCameraSettings>& t) {
    t.Field("distanceField", &TopDownCameraSettings::distanceField)
        .Field("allowZoomField", &TopDownCameraSettings::allowZoomField)
        .Field("zoomSmoothField", &TopDownCameraSettings::zoomSmoothField)
        .Field("zoomStepField", &TopDownCameraSettings::zoomStepField)
        .Field("maxZoomField", &TopDownCameraSettings::maxZoomField)
        .Field("minZoomField", &TopDownCameraSettings::minZoomField)
        .Field("smoothFollowField", &TopDownCameraSettings::smoothFollowField)
        .Field("useSmoothFollowField", &TopDownCameraSettings::useSmoothFollowField)
        .Field("xRotationField", &TopDownCameraSettings::xRotationField)
        .Field("yOrbitSmoothField", &TopDownCameraSettings::yOrbitSmoothField)
        .Field("allowOrbitField", &TopDownCameraSettings::allowOrbitField)
        .Field("orbitInputField", &TopDownCameraSettings::orbitInputField)
        .Field("fadeObstructionsField", &TopDownCameraSettings::fadeObstructionsField)
        .Field("highlightTargetField", &TopDownCameraSettings::highlightTargetField)
        .Operation("InitializeSettings", &TopDownCameraSettings::InitializeSettings)
        .Operation("Reset", &TopDownCameraSettings::Reset)
        .Operation("SetDistance", &TopDownCameraSettings::SetDistance)
        .Operation("SetAllowZoom", &TopDownCameraSettings::SetAllowZoom)
        .Operation("SetZoomSmooth", &TopDownCameraSettings::SetZoomSmooth)
        .Operation("SetZoomStep", &TopDownCameraSettings::SetZoomStep)
        .Operation("SetMaxZoom", &TopDownCameraSettings::SetMaxZoom)
        .Operation("SetMinZoom", &TopDownCameraSettings::SetMinZoom)
        .Operation("SetFollowSmooth", &TopDownCameraSettings::SetFollowSmooth)
        .Operation("SetSmoothFollow", &TopDownCameraSettings::SetSmoothFollow)
        .Operation("SetXRotation", &TopDownCameraSettings::SetXRotation)
        .Operation("SetYOrbitSmooth", &TopDownCameraSettings::SetYOrbitSmooth)
        .Operation("SetAllowOrbit", &TopDownCameraSettings::SetAllowOrbit)
        .Operation("SetOrbitInput", &TopDownCameraSettings::SetOrbitInput)
        .Operation("SetFadeObstructions", &TopDownCameraSettings::SetFadeObstructions)
        .Operation("SetHighlightTarget", &TopDownCameraSettings::SetHighlightTarget);
}

void TopDownCameraSettings::InitializeSettings() {
    platform::Camera* main = platform::Camera::main();
    camera = main ? main->object().GetComponent<TopDownCamera>() : nullptr;
    TargetHandler();
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    panel::Fill(*this, distanceField, keys->TOPDOWN_DISTANCE(),
                camera ? camera->position.distanceFromTarget : 0.0f,
                &TopDownCameraSettings::SetDistance);
    panel::Fill(*this, allowZoomField, keys->TOPDOWN_ALLOW_ZOOM(),
                camera && camera->position.allowZoom, &TopDownCameraSettings::SetAllowZoom);
    panel::Fill(*this, zoomSmoothField, keys->TOPDOWN_ZOOM_SMOOTH(),
                camera ? camera->position.zoomSmooth : 0.0f, &TopDownCameraSettings::SetZoomSmooth);
    panel::Fill(*this, zoomStepField, keys->TOPDOWN_ZOOM_STEP(),
                camera ? camera->position.zoomStep : 0.0f, &TopDownCameraSettings::SetZoomStep);
    panel::Fill(*this, maxZoomField, keys->TOPDOWN_MAX_ZOOM(),
                camera ? camera->position.maxZoom : 0.0f, &TopDownCameraSettings::SetMaxZoom);
    panel::Fill(*this, minZoomField, keys->TOPDOWN_MIN_ZOOM(),
                camera ? camera->position.minZoom : 0.0f, &TopDownCameraSettings::SetMinZoom);
    panel::Fill(*this, smoothFollowField, keys->TOPDOWN_FOLLOW_SMOOTH(),
                camera ? camera->position.smooth : 0.0f, &TopDownCameraSettings::SetFollowSmooth);
    panel::Fill(*this, useSmoothFollowField, keys->TOPDOWN_USE_SMOOTH_FOLLOW(),
                camera && camera->position.smoothFollow, &TopDownCameraSettings::SetSmoothFollow);
    panel::Fill(*this, xRotationField, keys->TOPDOWN_X_ROTATION(),
                camera ? camera->orbit.xRotation : 0.0f, &TopDownCameraSettings::SetXRotation);
    panel::Fill(*this, yOrbitSmoothField, keys->TOPDOWN_Y_ORBIT_SMOOTH(),
                camera ? camera->orbit.yOrbitSmooth : 0.0f,
                &TopDownCameraSettings::SetYOrbitSmooth);
    panel::Fill(*this, allowOrbitField, keys->TOPDOWN_ALLOW_ORBIT(),
                camera && camera->orbit.allowOrbit, &TopDownCameraSettings::SetAllowOrbit);
    panel::Fill(*this, orbitInputField, keys->TOPDOWN_ORBIT_INPUT(),
                camera ? camera->input.MOUSE_ORBIT : std::string(),
                &TopDownCameraSettings::SetOrbitInput);
    panel::Fill(*this, fadeObstructionsField, keys->TOPDOWN_FADE_OBSTRUCTIONS(),
                obstructionHandler && obstructionHandler->obstructionSetting.active,
                &TopDownCameraSettings::SetFadeObstructions);
    panel::Fill(*this, highlightTargetField, keys->TOPDOWN_HIGHLIGHT_TARGET(),
                obstructionHandler && obstructionHandler->obstructionSetting.changeTargetColor,
                &TopDownCameraSettings::SetHighlightTarget);
}

void TopDownCameraSettings::Reset() {
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    platform::Settings::SetFloat(keys->TOPDOWN_DISTANCE(), -50.0f);
    panel::StoreFlag(keys->TOPDOWN_ALLOW_ZOOM(), true);
    platform::Settings::SetFloat(keys->TOPDOWN_ZOOM_SMOOTH(), 2.0f);
    platform::Settings::SetFloat(keys->TOPDOWN_ZOOM_STEP(), 10.0f);
    platform::Settings::SetFloat(keys->TOPDOWN_MAX_ZOOM(), -30.0f);
    platform::Settings::SetFloat(keys->TOPDOWN_MIN_ZOOM(), -60.0f);
    platform::Settings::SetFloat(keys->TOPDOWN_FOLLOW_SMOOTH(), 0.05f);
    panel::StoreFlag(keys->TOPDOWN_USE_SMOOTH_FOLLOW(), true);
    // The pitch keeps what the player chose.
    platform::Settings::SetFloat(keys->TOPDOWN_Y_ORBIT_SMOOTH(), 10.0f);
    panel::StoreFlag(keys->TOPDOWN_ALLOW_ORBIT(), true);
    platform::Settings::SetString(keys->TOPDOWN_ORBIT_INPUT(), "Fire1");
    panel::StoreFlag(keys->TOPDOWN_FADE_OBSTRUCTIONS(), false);
    panel::StoreFlag(keys->TOPDOWN_HIGHLIGHT_TARGET(), false);
    InitializeSettings();
}

void TopDownCameraSettings::SetDistance() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !distanceField) return;
    panel::Store(*distanceField, keys->TOPDOWN_DISTANCE(),
                 camera ? &camera->position.distanceFromTarget : nullptr);
}

void TopDownCameraSettings::SetAllowZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !allowZoomField) return;
    panel::Store(*allowZoomField, keys->TOPDOWN_ALLOW_ZOOM(),
                 camera ? &camera->position.allowZoom : nullptr);
}

void TopDownCameraSettings::SetZoomSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !zoomSmoothField) return;
    panel::Store(*zoomSmoothField, keys->TOPDOWN_ZOOM_SMOOTH(),
                 camera ? &camera->position.zoomSmooth : nullptr);
}

void TopDownCameraSettings::SetZoomStep() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !zoomStepField) return;
    panel::Store(*zoomStepField, keys->TOPDOWN_ZOOM_STEP(),
                 camera ? &camera->position.zoomStep : nullptr);
}

void TopDownCameraSettings::SetMaxZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !maxZoomField) return;
    panel::Store(*maxZoomField, keys->TOPDOWN_MAX_ZOOM(),
                 camera ? &camera->position.maxZoom : nullptr);
}

void TopDownCameraSettings::SetMinZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !minZoomField) return;
    panel::Store(*minZoomField, keys->TOPDOWN_MIN_ZOOM(),
                 camera ? &camera->position.minZoom : nullptr);
}

void TopDownCameraSettings::SetFollowSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !smoothFollowField) return;
    panel::Store(*smoothFollowField, keys->TOPDOWN_FOLLOW_SMOOTH(),
                 camera ? &camera->position.smooth : nullptr);
}

void TopDownCameraSettings::SetSmoothFollow() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !useSmoothFollowField) return;
    panel::Store(*useSmoothFollowField, keys->TOPDOWN_USE_SMOOTH_FOLLOW(),
                 camera ? &camera->position.smoothFollow : nullptr);
}

void TopDownCameraSettings::SetXRotation() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !xRotationField) return;
    panel::Store(*xRotationField, keys->TOPDOWN_X_ROTATION(),
                 camera ? &camera->orbit.xRotation : nullptr);
}

void TopDownCameraSettings::SetYOrbitSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !yOrbitSmoothField) return;
    panel::Store(*yOrbitSmoothField, keys->TOPDOWN_Y_ORBIT_SMOOTH(),
                 camera ? &camera->orbit.yOrbitSmooth : nullptr);
}

void TopDownCameraSettings::SetAllowOrbit() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !allowOrbitField) return;
    panel::Store(*allowOrbitField, keys->TOPDOWN_ALLOW_ORBIT(),
                 camera ? &camera->orbit.allowOrbit : nullptr);
}

void TopDownCameraSettings::SetOrbitInput() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !orbitInputField) return;
    panel::Store(*orbitInputField, keys->TOPDOWN_ORBIT_INPUT(),
                 camera ? &camera->input.MOUSE_ORBIT : nullptr);
}

void TopDownCameraSettings::SetFadeObstructions() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !fadeObstructionsField) return;
    if (!TargetHandler()) {
        platform::Log::Info("Your target is missing the ObstructionHandler component.");
        return;
    }
    panel::Store(*fadeObstructionsField, keys->TOPDOWN_FADE_OBSTRUCTIONS(),
                 &obstructionHandler->obstructionSetting.active);
}

void TopDownCameraSettings::SetHighlightTarget() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !highlightTargetField) return;
    if (!TargetHandler()) {
        platform::Log::Info("Your target is missing the ObstructionHandler component.");
        return;
    }
    panel::Store(*highlightTargetField, keys->TOPDOWN_HIGHLIGHT_TARGET(),
                 &obstructionHandler->obstructionSetting.changeTargetColor);
}

ObstructionHandler* TopDownCameraSettings::TargetHandler() {
    platform::SceneObject* target = camera ? camera->target.get() : nullptr;
    obstructionHandler =
        target ? target->GetComponentInChildren<ObstructionHandler>(true) : nullptr;
    return obstructionHandler.get();
}

void TopDownCameraSettings::ApplyObstructionToggles() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !TargetHandler()) return;
    // Never stored: the new handler's own values stand, as on a first fill.
    panel::Fill(*this, fadeObstructionsField, keys->TOPDOWN_FADE_OBSTRUCTIONS(),
                obstructionHandler->obstructionSetting.active,
                &TopDownCameraSettings::SetFadeObstructions);
    panel::Fill(*this, highlightTargetField, keys->TOPDOWN_HIGHLIGHT_TARGET(),
                obstructionHandler->obstructionSetting.changeTargetColor,
                &TopDownCameraSettings::SetHighlightTarget);
}

void TopDownCameraSettings::OnPointerEnter(const platform::PointerEventData&) {
    IsEditing.Invoke(true);
}

void TopDownCameraSettings::OnPointerExit(const platform::PointerEventData&) {
    IsEditing.Invoke(false);
}

}  // namespace game

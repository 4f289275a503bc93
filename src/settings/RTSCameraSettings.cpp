#include "settings/RTSCameraSettings.h"

#include "cameras/RTSCamera.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "settings/PanelFields.h"

namespace game {

TB_REGISTER_TYPE(RTSCameraSettings);

void RTSCameraSettings::Reflect(platform::TypeBuilder<RTSCameraSettings>& t) {
    t.Field("invertPanField", &RTSCameraSettings::invertPanField)
        .Field("panSmoothField", &RTSCameraSettings::panSmoothField)
        .Field("panInputField", &RTSCameraSettings::panInputField)
        .Field("distanceField", &RTSCameraSettings::distanceField)
        .Field("allowZoomField", &RTSCameraSettings::allowZoomField)
        .Field("zoomSmoothField", &RTSCameraSettings::zoomSmoothField)
        .Field("zoomStepField", &RTSCameraSettings::zoomStepField)
        .Field("maxZoomField", &RTSCameraSettings::maxZoomField)
        .Field("minZoomField", &RTSCameraSettings::minZoomField)
        .Field("xRotationField", &RTSCameraSettings::xRotationField)
        .Field("yOrbitSmoothField", &RTSCameraSettings::yOrbitSmoothField)
        .Field("allowOrbitField", &RTSCameraSettings::allowOrbitField)
        .Field("orbitInputField", &RTSCameraSettings::orbitInputField)
        .Operation("InitializeSettings", &RTSCameraSettings::InitializeSettings)
        .Operation("Reset", &RTSCameraSettings::Reset)
        .Operation("SetInverPan", &RTSCameraSettings::SetInverPan)
        .Operation("SetPanSmooth", &RTSCameraSettings::SetPanSmooth)
        .Operation("SetPanInput", &RTSCameraSettings::SetPanInput)
        .Operation("SetDistance", &RTSCameraSettings::SetDistance)
        .Operation("SetAllowZoom", &RTSCameraSettings::SetAllowZoom)
        .Operation("SetZoomSmooth", &RTSCameraSettings::SetZoomSmooth)
        .Operation("SetZoomStep", &RTSCameraSettings::SetZoomStep)
        .Operation("SetMaxZoom", &RTSCameraSettings::SetMaxZoom)
        .Operation("SetMinZoom", &RTSCameraSettings::SetMinZoom)
        .Operation("SetXRotation", &RTSCameraSettings::SetXRotation)
        .Operation("SetYOrbitSmooth", &RTSCameraSettings::SetYOrbitSmooth)
        .Operation("SetAllowOrbit", &RTSCameraSettings::SetAllowOrbit)
        .Operation("SetOrbitInput", &RTSCameraSettings::SetOrbitInput);
}

void RTSCameraSettings::InitializeSettings() {
    platform::Camera* main = platform::Camera::main();
    camera = main ? main->object().GetComponent<RTSCamera>() : nullptr;
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    panel::Fill(*this, invertPanField, keys->RTS_INVERT_PAN(), camera && camera->position.invertPan,
                &RTSCameraSettings::SetInverPan);
    panel::Fill(*this, panSmoothField, keys->RTS_PAN_SMOOTH(),
                camera ? camera->position.panSmooth : 0.0f, &RTSCameraSettings::SetPanSmooth);
    panel::Fill(*this, panInputField, keys->RTS_PAN_INPUT(),
                camera ? camera->input.PAN : std::string(), &RTSCameraSettings::SetPanInput);
    panel::Fill(*this, distanceField, keys->RTS_DISTANCE(),
                camera ? camera->position.distanceFromGround : 0.0f,
                &RTSCameraSettings::SetDistance);
    panel::Fill(*this, allowZoomField, keys->RTS_ALLOW_ZOOM(), camera && camera->position.allowZoom,
                &RTSCameraSettings::SetAllowZoom);
    panel::Fill(*this, zoomSmoothField, keys->RTS_ZOOM_SMOOTH(),
                camera ? camera->position.zoomSmooth : 0.0f, &RTSCameraSettings::SetZoomSmooth);
    panel::Fill(*this, zoomStepField, keys->RTS_ZOOM_STEP(),
                camera ? camera->position.zoomStep : 0.0f, &RTSCameraSettings::SetZoomStep);
    panel::Fill(*this, maxZoomField, keys->RTS_MAX_ZOOM(), camera ? camera->position.maxZoom : 0.0f,
                &RTSCameraSettings::SetMaxZoom);
    panel::Fill(*this, minZoomField, keys->RTS_MIN_ZOOM(), camera ? camera->position.minZoom : 0.0f,
                &RTSCameraSettings::SetMinZoom);
    panel::Fill(*this, xRotationField, keys->RTS_X_ROTATION(),
                camera ? camera->orbit.xRotation : 0.0f, &RTSCameraSettings::SetXRotation);
    panel::Fill(*this, yOrbitSmoothField, keys->RTS_Y_ORBIT_SMOOTH(),
                camera ? camera->orbit.yOrbitSmooth : 0.0f, &RTSCameraSettings::SetYOrbitSmooth);
    panel::Fill(*this, allowOrbitField, keys->RTS_ALLOW_ORBIT(),
                camera && camera->orbit.allowYOrbit, &RTSCameraSettings::SetAllowOrbit);
    panel::Fill(*this, orbitInputField, keys->RTS_ORBIT_INPUT(),
                camera ? camera->input.ORBIT_Y : std::string(), &RTSCameraSettings::SetOrbitInput);
}

void RTSCameraSettings::Reset() {
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    panel::StoreFlag(keys->RTS_INVERT_PAN(), true);
    platform::Settings::SetFloat(keys->RTS_PAN_SMOOTH(), 75.0f);
    platform::Settings::SetString(keys->RTS_PAN_INPUT(), "Fire1");
    platform::Settings::SetFloat(keys->RTS_DISTANCE(), 40.0f);
    panel::StoreFlag(keys->RTS_ALLOW_ZOOM(), true);
    platform::Settings::SetFloat(keys->RTS_ZOOM_SMOOTH(), 2.0f);
    platform::Settings::SetFloat(keys->RTS_ZOOM_STEP(), 10.0f);
    platform::Settings::SetFloat(keys->RTS_MAX_ZOOM(), 25.0f);
    platform::Settings::SetFloat(keys->RTS_MIN_ZOOM(), 80.0f);
    platform::Settings::SetFloat(keys->RTS_X_ROTATION(), 50.0f);
    platform::Settings::SetFloat(keys->RTS_Y_ORBIT_SMOOTH(), 100.0f);
    panel::StoreFlag(keys->RTS_ALLOW_ORBIT(), true);
    platform::Settings::SetString(keys->RTS_ORBIT_INPUT(), "Fire2");
    InitializeSettings();
}

void RTSCameraSettings::SetInverPan() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !invertPanField) return;
    panel::Store(*invertPanField, keys->RTS_INVERT_PAN(),
                 camera ? &camera->position.invertPan : nullptr);
}

void RTSCameraSettings::SetPanSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !panSmoothField) return;
    panel::Store(*panSmoothField, keys->RTS_PAN_SMOOTH(),
                 camera ? &camera->position.panSmooth : nullptr);
}

void RTSCameraSettings::SetPanInput() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !panInputField) return;
    panel::Store(*panInputField, keys->RTS_PAN_INPUT(), camera ? &camera->input.PAN : nullptr);
}

void RTSCameraSettings::SetDistance() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !distanceField) return;
    panel::Store(*distanceField, keys->RTS_DISTANCE(),
                 camera ? &camera->position.distanceFromGround : nullptr);
    if (camera) camera->position.newDistance = distanceField->value;
}

void RTSCameraSettings::SetAllowZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !allowZoomField) return;
    panel::Store(*allowZoomField, keys->RTS_ALLOW_ZOOM(),
                 camera ? &camera->position.allowZoom : nullptr);
}

void RTSCameraSettings::SetZoomSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !zoomSmoothField) return;
    panel::Store(*zoomSmoothField, keys->RTS_ZOOM_SMOOTH(),
                 camera ? &camera->position.zoomSmooth : nullptr);
}

void RTSCameraSettings::SetZoomStep() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !zoomStepField) return;
    panel::Store(*zoomStepField, keys->RTS_ZOOM_STEP(),
                 camera ? &camera->position.zoomStep : nullptr);
}

void RTSCameraSettings::SetMaxZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !maxZoomField) return;
    panel::Store(*maxZoomField, keys->RTS_MAX_ZOOM(), camera ? &camera->position.maxZoom : nullptr);
}

void RTSCameraSettings::SetMinZoom() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !minZoomField) return;
    panel::Store(*minZoomField, keys->RTS_MIN_ZOOM(), camera ? &camera->position.minZoom : nullptr);
}

void RTSCameraSettings::SetXRotation() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !xRotationField) return;
    panel::Store(*xRotationField, keys->RTS_X_ROTATION(),
                 camera ? &camera->orbit.xRotation : nullptr);
}

void RTSCameraSettings::SetYOrbitSmooth() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !yOrbitSmoothField) return;
    panel::Store(*yOrbitSmoothField, keys->RTS_Y_ORBIT_SMOOTH(),
                 camera ? &camera->orbit.yOrbitSmooth : nullptr);
}

void RTSCameraSettings::SetAllowOrbit() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !allowOrbitField) return;
    panel::Store(*allowOrbitField, keys->RTS_ALLOW_ORBIT(),
                 camera ? &camera->orbit.allowYOrbit : nullptr);
}

void RTSCameraSettings::SetOrbitInput() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !orbitInputField) return;
    panel::Store(*orbitInputField, keys->RTS_ORBIT_INPUT(),
                 camera ? &camera->input.ORBIT_Y : nullptr);
}

void RTSCameraSettings::OnPointerEnter(const platform::PointerEventData&) {
    IsEditing.Invoke(true);
}

void RTSCameraSettings::OnPointerExit(const platform::PointerEventData&) {
    IsEditing.Invoke(false);
}

}  // namespace game

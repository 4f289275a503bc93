#include "settings/FPSCameraSettings.h"

#include "cameras/FPSCamera.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "settings/PanelFields.h"

namespace game {

TB_REGISTER_TYPE(FPSCameraSettings);

void FPSCameraSettings::Reflect(platform::TypeBuilder<FPSCameraSettings>& t) {
    t.Field("yOffsetField", &FPSCameraSettings::yOffsetField)
        .Field("useSmoothLookField", &FPSCameraSettings::useSmoothLookField)
        .Field("smoothLookTimeField", &FPSCameraSettings::smoothLookTimeField)
        .Field("xSensitivityField", &FPSCameraSettings::xSensitivityField)
        .Field("ySensitivityField", &FPSCameraSettings::ySensitivityField)
        .Field("useBounceField", &FPSCameraSettings::useBounceField)
        .Field("bounceFrequencyField", &FPSCameraSettings::bounceFrequencyField)
        .Field("bounceAmplitudeField", &FPSCameraSettings::bounceAmplitudeField)
        .Operation("InitializeSettings", &FPSCameraSettings::InitializeSettings)
        .Operation("Reset", &FPSCameraSettings::Reset)
        .Operation("SetYOffset", &FPSCameraSettings::SetYOffset)
        .Operation("SetUseSmoothLook", &FPSCameraSettings::SetUseSmoothLook)
        .Operation("SetSmoothLookTime", &FPSCameraSettings::SetSmoothLookTime)
        .Operation("SetXSensitivity", &FPSCameraSettings::SetXSensitivity)
        .Operation("SetYSensitivity", &FPSCameraSettings::SetYSensitivity)
        .Operation("SetUseBounce", &FPSCameraSettings::SetUseBounce)
        .Operation("SetBounceFrequency", &FPSCameraSettings::SetBounceFrequency)
        .Operation("SetBounceAmplitude", &FPSCameraSettings::SetBounceAmplitude);
}

void FPSCameraSettings::InitializeSettings() {
    platform::Camera* main = platform::Camera::main();
    camera = main ? main->object().GetComponent<FPSCamera>() : nullptr;
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    panel::Fill(*this, yOffsetField, keys->FPS_LOCAL_Y_OFFSET(),
                camera ? camera->targetYOffset : 0.0f, &FPSCameraSettings::SetYOffset);
    panel::Fill(*this, useSmoothLookField, keys->FPS_USE_SMOOTH_LOOK(),
                camera && camera->smoothLook, &FPSCameraSettings::SetUseSmoothLook);
    panel::Fill(*this, smoothLookTimeField, keys->FPS_SMOOTH_LOOK_TIME(),
                camera ? camera->smoothLookTime : 0.0f, &FPSCameraSettings::SetSmoothLookTime);
    panel::Fill(*this, xSensitivityField, keys->FPS_X_LOOK_SENSITIVITY(),
                camera ? camera->XSensitivity : 0.0f, &FPSCameraSettings::SetXSensitivity);
    panel::Fill(*this, ySensitivityField, keys->FPS_Y_LOOK_SENSITIVITY(),
                camera ? camera->YSensitivity : 0.0f, &FPSCameraSettings::SetYSensitivity);
    panel::Fill(*this, useBounceField, keys->FPS_USE_BOUNCE(), camera && camera->useBounce,
                &FPSCameraSettings::SetUseBounce);
    panel::Fill(*this, bounceFrequencyField, keys->FPS_BOUNCE_FREQUENCY(),
                camera ? camera->bounceFrequency : 0.0f, &FPSCameraSettings::SetBounceFrequency);
    panel::Fill(*this, bounceAmplitudeField, keys->FPS_BOUNCE_AMPLITUDE(),
                camera ? camera->bounceAmplitude : 0.0f, &FPSCameraSettings::SetBounceAmplitude);
}

void FPSCameraSettings::Reset() {
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    platform::Settings::SetFloat(keys->FPS_LOCAL_Y_OFFSET(), 2.0f);
    panel::StoreFlag(keys->FPS_USE_SMOOTH_LOOK(), true);
    platform::Settings::SetFloat(keys->FPS_SMOOTH_LOOK_TIME(), 10.0f);
    platform::Settings::SetFloat(keys->FPS_X_LOOK_SENSITIVITY(), 200.0f);
    platform::Settings::SetFloat(keys->FPS_Y_LOOK_SENSITIVITY(), 320.0f);
    panel::StoreFlag(keys->FPS_USE_BOUNCE(), true);
    platform::Settings::SetFloat(keys->FPS_BOUNCE_FREQUENCY(), 4.0f);
    platform::Settings::SetFloat(keys->FPS_BOUNCE_AMPLITUDE(), 2.0f);
    InitializeSettings();
}

void FPSCameraSettings::SetYOffset() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !yOffsetField) return;
    panel::Store(*yOffsetField, keys->FPS_LOCAL_Y_OFFSET(),
                 camera ? &camera->targetYOffset : nullptr);
}

void FPSCameraSettings::SetUseSmoothLook() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !useSmoothLookField) return;
    panel::Store(*useSmoothLookField, keys->FPS_USE_SMOOTH_LOOK(),
                 camera ? &camera->smoothLook : nullptr);
}

void FPSCameraSettings::SetSmoothLookTime() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !smoothLookTimeField) return;
    panel::Store(*smoothLookTimeField, keys->FPS_SMOOTH_LOOK_TIME(),
                 camera ? &camera->smoothLookTime : nullptr);
}

void FPSCameraSettings::SetXSensitivity() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !xSensitivityField) return;
    panel::Store(*xSensitivityField, keys->FPS_X_LOOK_SENSITIVITY(),
                 camera ? &camera->XSensitivity : nullptr);
}

void FPSCameraSettings::SetYSensitivity() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !ySensitivityField) return;
    panel::Store(*ySensitivityField, keys->FPS_Y_LOOK_SENSITIVITY(),
                 camera ? &camera->YSensitivity : nullptr);
}

void FPSCameraSettings::SetUseBounce() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !useBounceField) return;
    panel::Store(*useBounceField, keys->FPS_USE_BOUNCE(), camera ? &camera->useBounce : nullptr);
}

void FPSCameraSettings::SetBounceFrequency() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !bounceFrequencyField) return;
    panel::Store(*bounceFrequencyField, keys->FPS_BOUNCE_FREQUENCY(),
                 camera ? &camera->bounceFrequency : nullptr);
}

void FPSCameraSettings::SetBounceAmplitude() {
    const CameraSettings* keys = panel::Keys();
    if (!keys || !bounceAmplitudeField) return;
    panel::Store(*bounceAmplitudeField, keys->FPS_BOUNCE_AMPLITUDE(),
                 camera ? &camera->bounceAmplitude : nullptr);
}

}  // namespace game

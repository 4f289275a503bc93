/*
 * Keeps the camera dropdown, the active camera mode and the stored setting in step. Start looks up
 * the dropdown and the switch and shows the stored mode; SetCameraType then applies and stores
 * whatever the dropdown holds, and does nothing while either is missing.
 */
#include "cameras/CameraTypeSetting.h"

#include "cameras/CameraSwitch.h"
#include "platform/core/Log.h"
#include "platform/settings/Settings.h"
#include "settings/PanelFields.h"

namespace game {

TB_REGISTER_TYPE(CameraTypeSetting);

void CameraTypeSetting::Reflect(platform::TypeBuilder<CameraTypeSetting>& t) {
    t.Field("CameraSettingsManager", &CameraTypeSetting::CameraSettingsManager)
        .Operation("SetCameraType", &CameraTypeSetting::SetCameraType);
}

void CameraTypeSetting::Start() {
    dropDown = GetComponent<platform::Dropdown>();
    cam_switcher =
        CameraSettingsManager ? CameraSettingsManager->GetComponent<CameraSwitch>() : nullptr;
    if (!dropDown || !cam_switcher) {
        platform::Log::Error("CameraTypeSetting on " + object().Path() +
                             " needs a Dropdown on its object and a CameraSwitch on " +
                             "CameraSettingsManager.");
        return;
    }
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    // Must come before SetCameraType, as it finds the controllers to switch between.
    cam_switcher->Init();
    const int stored = platform::Settings::GetInt(keys->CAMERA_TYPE(), 0);
    if (stored < 0 || stored >= CameraSwitch::kModeCount) {
        platform::Log::Warning("Stored \"" + keys->CAMERA_TYPE() + "\" " + std::to_string(stored) +
                               " is not a camera mode.");
    }
    // Set silently, so that the explicit call below is what applies the mode.
    dropDown->SetValueWithoutNotify(stored);
    SetCameraType();
}

void CameraTypeSetting::SetCameraType() {
    const CameraSettings* keys = panel::Keys();
    if (!dropDown || !cam_switcher || !keys) return;
    // Reads the dropdown, not the stored number, so the mode applied and the mode saved are the
    // same.
    cam_switcher->SwitchToCamera(dropDown->value);
    platform::Settings::SetInt(keys->CAMERA_TYPE(), dropDown->value);
}

}  // namespace game

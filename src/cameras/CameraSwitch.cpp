/*
 * Changes camera mode by enabling one controller with its panel and turning the others off. Init
 * finds the controllers and passes the stored mode to SwitchToCamera, which like the named
 * switches ends in SwitchTo. SwitchTo notes the targets of the follow and top-down controllers;
 * Update compares them each frame, so a new target gets its fading without a full switch. Missing
 * controllers and panels are null and simply skipped.
 */
#include "cameras/CameraSwitch.h"

#include "cameras/FPSCamera.h"
#include "cameras/ObstructionHandler.h"
#include "cameras/RTSCamera.h"
#include "cameras/StandardCamera.h"
#include "cameras/TopDownCamera.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"
#include "settings/CameraSettings.h"
#include "settings/FPSCameraSettings.h"
#include "settings/PanelFields.h"
#include "settings/RTSCameraSettings.h"
#include "settings/StandardCameraSettings.h"
#include "settings/TopDownCameraSettings.h"

namespace game {

TB_REGISTER_TYPE(CameraSwitch);

void CameraSwitch::Reflect(platform::TypeBuilder<CameraSwitch>& t) {
    t.Field("standardSettings", &CameraSwitch::standardSettings)
        .Field("topdownSettings", &CameraSwitch::topdownSettings)
        .Field("rtsSettings", &CameraSwitch::rtsSettings)
        .Field("fpsSettings", &CameraSwitch::fpsSettings)
        .Operation("Init", &CameraSwitch::Init)
        .Operation("SwitchToCamera", &CameraSwitch::SwitchToCamera)
        .Operation("SwitchToStandard", &CameraSwitch::SwitchToStandard)
        .Operation("SwitchToTopDown", &CameraSwitch::SwitchToTopDown)
        .Operation("SwitchToRTS", &CameraSwitch::SwitchToRTS)
        .Operation("SwitchToFPS", &CameraSwitch::SwitchToFPS);
}

// Without a main camera all four controllers become null. Without the settings keys the
// controllers are still found, but no switch is made and the mode stays as it was.
void CameraSwitch::Init() {
    platform::Camera* main = platform::Camera::main();
    platform::SceneObject* cameraObject = main ? &main->object() : nullptr;
    standard = cameraObject ? cameraObject->GetComponent<StandardCamera>() : nullptr;
    topDown = cameraObject ? cameraObject->GetComponent<TopDownCamera>() : nullptr;
    rts = cameraObject ? cameraObject->GetComponent<RTSCamera>() : nullptr;
    fps = cameraObject ? cameraObject->GetComponent<FPSCamera>() : nullptr;
    const CameraSettings* keys = panel::Keys();
    if (!keys) return;
    // With nothing stored, the mode is 0, the follow camera.
    SwitchToCamera(platform::Settings::GetInt(keys->CAMERA_TYPE(), 0));
}

void CameraSwitch::SwitchToCamera(int cam_type) {
    switch (cam_type) {
        case 0:
            SwitchToStandard();
            break;
        case 1:
            SwitchToTopDown();
            break;
        case 2:
            SwitchToRTS();
            break;
        case 3:
            SwitchToFPS();
            break;
        default:
            break;
    }
}

void CameraSwitch::SwitchToStandard() {
    SwitchTo(0);
}
void CameraSwitch::SwitchToTopDown() {
    SwitchTo(1);
}
void CameraSwitch::SwitchToRTS() {
    SwitchTo(2);
}
void CameraSwitch::SwitchToFPS() {
    SwitchTo(3);
}

namespace {

void Enable(platform::Component* controller, bool on) {
    if (controller) controller->SetEnabled(on);
}

void Show(platform::Component* panel, bool on) {
    if (panel) panel->object().SetActive(on);
}

}  // namespace

void CameraSwitch::SwitchTo(int newMode) {
    mode = newMode;
    // Noted during the switch, so Update stays idle until a target is replaced afterwards.
    followed = standard ? standard->target.get() : nullptr;
    followedFromAbove = topDown ? topDown->target.get() : nullptr;
    Enable(standard.get(), mode == 0);
    Show(standardSettings.get(), mode == 0);
    Enable(topDown.get(), mode == 1);
    Show(topdownSettings.get(), mode == 1);
    Enable(rts.get(), mode == 2);
    Show(rtsSettings.get(), mode == 2);
    Enable(fps.get(), mode == 3);
    Show(fpsSettings.get(), mode == 3);

    switch (mode) {
        case 0:
            if (standardSettings) standardSettings->InitializeSettings();
            break;
        case 1:
            if (topdownSettings) topdownSettings->InitializeSettings();
            break;
        case 2:
            if (rtsSettings) rtsSettings->InitializeSettings();
            break;
        // Stands for mode 3: the callers pass only 0 to 3.
        default:
            if (fpsSettings) fpsSettings->InitializeSettings();
            break;
    }

    // The first-person camera stands inside the walker.
    ShowWalker(mode != 3);
    TogglePlayerFPSMode.Invoke(mode == 3);
    // These modes have no fading of their own, and the two other controllers keep their targets
    // while disabled, so the fading there has to be switched off explicitly.
    if (mode == 2 || mode == 3) StopObstructionFading();
}

// Watches both targets whatever the mode, because strategy and first-person must clear the fading
// on either one. Before the first switch the mode is -1 and a new target is only noted.
void CameraSwitch::Update() {
    platform::SceneObject* now = standard ? standard->target.get() : nullptr;
    platform::SceneObject* nowFromAbove = topDown ? topDown->target.get() : nullptr;
    if (now == followed.get() && nowFromAbove == followedFromAbove.get()) return;
    followed = now;
    followedFromAbove = nowFromAbove;
    if (mode == 2 || mode == 3) {
        StopObstructionFading();
    } else if (mode == 0 && standardSettings) {
        standardSettings->ApplyObstructionToggles();
    } else if (mode == 1 && topdownSettings) {
        topdownSettings->ApplyObstructionToggles();
    }
}

// ToggleShowTarget flips the state, so it is called only when the state differs. Otherwise
// choosing first-person twice in a row would bring the walker back.
void CameraSwitch::ShowWalker(bool shown) {
    if (fps && fps->targetVisible != shown) fps->ToggleShowTarget();
}

namespace {

// Fading and the tint off on the handler on `target` or below it, when there is one.
void StopFading(platform::SceneObject* target) {
    ObstructionHandler* handler =
        target ? target->GetComponentInChildren<ObstructionHandler>(true) : nullptr;
    if (!handler) return;
    handler->obstructionSetting.active = false;
    handler->obstructionSetting.changeTargetColor = false;
}

}  // namespace

// Both controllers may follow the same object; clearing it twice does no harm.
void CameraSwitch::StopObstructionFading() {
    if (standard) StopFading(standard->target.get());
    if (topDown) StopFading(topDown->target.get());
}

}  // namespace game

/*
 * Describes the first-person camera's panel as a table of rows, each tying a widget to a settings
 * key, a camera field and a factory value, and hands those rows to the shared base. A fill takes a
 * value from the store to the widget, then through the row's setter to the camera and back to the
 * store, so filling also writes. A change by the player enters at the setter. InitializeSettings
 * has to run before a setter can reach the camera, because the camera is looked up there; until
 * then a setter only stores.
 */
#include "settings/FPSCameraSettings.h"

namespace game {

TB_REGISTER_TYPE(FPSCameraSettings);

namespace {

using Panel = FPSCameraSettings;
using Keys = CameraSettings;
using Cam = FPSCamera;
using Slider = panel::Row<Panel, platform::Slider, Cam>;
using Toggle = panel::Row<Panel, platform::Toggle, Cam>;

// The panel's widgets with their keys, governed fields and factory values.
const Slider kYOffset{&Panel::yOffsetField, &Panel::SetYOffset, &Keys::FPS_LOCAL_Y_OFFSET,
                      [](Cam& c) -> float& { return c.targetYOffset; }, 2.0f};
// As in the other rows, the lambda returns a reference: Show reads the camera's own value through
// it, and Apply takes its address to write the new one.
const Toggle kUseSmoothLook{&Panel::useSmoothLookField, &Panel::SetUseSmoothLook,
                            &Keys::FPS_USE_SMOOTH_LOOK,
                            [](Cam& c) -> bool& { return c.smoothLook; }, true};
const Slider kSmoothLookTime{&Panel::smoothLookTimeField, &Panel::SetSmoothLookTime,
                             &Keys::FPS_SMOOTH_LOOK_TIME,
                             [](Cam& c) -> float& { return c.smoothLookTime; }, 10.0f};
const Slider kXSensitivity{&Panel::xSensitivityField, &Panel::SetXSensitivity,
                           &Keys::FPS_X_LOOK_SENSITIVITY,
                           [](Cam& c) -> float& { return c.XSensitivity; }, 200.0f};
// A reset stores 320 and then reads it back through the slider, so a slider ending at 300 would
// leave 300 both on the camera and in the store.
const Slider kYSensitivity{&Panel::ySensitivityField, &Panel::SetYSensitivity,
                           &Keys::FPS_Y_LOOK_SENSITIVITY,
                           [](Cam& c) -> float& { return c.YSensitivity; }, 320.0f};
const Toggle kUseBounce{&Panel::useBounceField, &Panel::SetUseBounce, &Keys::FPS_USE_BOUNCE,
                        [](Cam& c) -> bool& { return c.useBounce; }, true};
const Slider kBounceFrequency{&Panel::bounceFrequencyField, &Panel::SetBounceFrequency,
                              &Keys::FPS_BOUNCE_FREQUENCY,
                              [](Cam& c) -> float& { return c.bounceFrequency; }, 4.0f};
const Slider kBounceAmplitude{&Panel::bounceAmplitudeField, &Panel::SetBounceAmplitude,
                              &Keys::FPS_BOUNCE_AMPLITUDE,
                              [](Cam& c) -> float& { return c.bounceAmplitude; }, 2.0f};

// Fill and reset order.
const auto kRows = std::tie(kYOffset, kUseSmoothLook, kSmoothLookTime, kXSensitivity, kYSensitivity,
                            kUseBounce, kBounceFrequency, kBounceAmplitude);

}  // namespace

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

// The fill and the reset see only what kRows lists: a row left out of it would still work through
// its setter, but would be neither filled nor reset.
void FPSCameraSettings::InitializeSettings() {
    Fill(kRows);
}

// The factory values are all stored before the fill starts, so the fill reads them and not the old
// ones. Without the registry nothing changes.
void FPSCameraSettings::Reset() {
    ResetTo(kRows);
}

// Runs from the slider's notification and from the fill alike. Without a camera the value is still
// stored.
void FPSCameraSettings::SetYOffset() {
    Apply(kYOffset);
}

void FPSCameraSettings::SetUseSmoothLook() {
    Apply(kUseSmoothLook);
}

void FPSCameraSettings::SetSmoothLookTime() {
    Apply(kSmoothLookTime);
}

void FPSCameraSettings::SetXSensitivity() {
    Apply(kXSensitivity);
}

void FPSCameraSettings::SetYSensitivity() {
    Apply(kYSensitivity);
}

// Switches the flag alone; frequency and amplitude keep their values for when the bounce is turned
// on again.
void FPSCameraSettings::SetUseBounce() {
    Apply(kUseBounce);
}

void FPSCameraSettings::SetBounceFrequency() {
    Apply(kBounceFrequency);
}

void FPSCameraSettings::SetBounceAmplitude() {
    Apply(kBounceAmplitude);
}

}  // namespace game

#pragma once

#include "cameras/FPSCamera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/CameraSettingsPanel.h"

namespace game {

// The first-person camera's settings panel: shows the stored values, applies each change at once
// to the camera on the main camera's object and stores it under its key.
// The setters are bound in scene data to their widgets' change notifications.
class FPSCameraSettings : public CameraSettingsPanel<FPSCameraSettings, FPSCamera> {
public:
    static constexpr std::string_view kTypeName = "FPSCameraSettings";
    static void Reflect(platform::TypeBuilder<FPSCameraSettings>& t);

    platform::Ref<platform::Slider> yOffsetField;
    platform::Ref<platform::Toggle> useSmoothLookField;
    platform::Ref<platform::Slider> smoothLookTimeField;
    platform::Ref<platform::Slider> xSensitivityField;
    platform::Ref<platform::Slider> ySensitivityField;
    platform::Ref<platform::Toggle> useBounceField;
    platform::Ref<platform::Slider> bounceFrequencyField;
    platform::Ref<platform::Slider> bounceAmplitudeField;

    // Finds the camera and shows the stored values.
    void InitializeSettings();
    // Writes the factory values to every key of the panel, then shows them.
    void Reset();

    void SetYOffset();
    void SetUseSmoothLook();
    void SetSmoothLookTime();
    void SetXSensitivity();
    void SetYSensitivity();
    void SetUseBounce();
    void SetBounceFrequency();
    void SetBounceAmplitude();
};

}  // namespace game

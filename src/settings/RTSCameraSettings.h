#pragma once

#include "cameras/RTSCamera.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/CameraSettingsPanel.h"
#include "settings/PanelEditingEvent.h"

namespace game {

// The strategy camera's settings panel: shows the stored values, applies each change at once
// to the camera on the main camera's object and stores it under its key. While the pointer is
// over the panel the camera ignores its own zoom and orbit input (the editing event).
// The setters are bound in scene data to their widgets' change notifications.
class RTSCameraSettings : public CameraSettingsPanel<RTSCameraSettings, RTSCamera>,
                          public PanelEditingEvent<RTSCameraSettings> {
public:
    static constexpr std::string_view kTypeName = "RTSCameraSettings";
    static void Reflect(platform::TypeBuilder<RTSCameraSettings>& t);

    platform::Ref<platform::Toggle> invertPanField;
    platform::Ref<platform::Slider> panSmoothField;
    platform::Ref<platform::InputField> panInputField;
    platform::Ref<platform::Slider> distanceField;
    platform::Ref<platform::Toggle> allowZoomField;
    platform::Ref<platform::Slider> zoomSmoothField;
    platform::Ref<platform::Slider> zoomStepField;
    platform::Ref<platform::Slider> maxZoomField;
    platform::Ref<platform::Slider> minZoomField;
    platform::Ref<platform::Slider> xRotationField;
    platform::Ref<platform::Slider> yOrbitSmoothField;
    platform::Ref<platform::Toggle> allowOrbitField;
    platform::Ref<platform::InputField> orbitInputField;

    // Finds the camera and shows the stored values.
    void InitializeSettings();
    // Writes the factory values to every key of the panel, then shows them.
    void Reset();

    void SetInverPan();
    void SetPanSmooth();
    void SetPanInput();
    void SetDistance();
    void SetAllowZoom();
    void SetZoomSmooth();
    void SetZoomStep();
    void SetMaxZoom();
    void SetMinZoom();
    void SetXRotation();
    void SetYOrbitSmooth();
    void SetAllowOrbit();
    void SetOrbitInput();
};

}  // namespace game

#pragma once

#include "cameras/StandardCamera.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/ObstructionTogglesPanel.h"
#include "settings/PanelEditingEvent.h"

namespace game {

// The follow camera's settings panel: shows the stored values, applies each change at once
// to the camera on the main camera's object and stores it under its key. While the pointer is
// over the panel the camera ignores its own zoom and orbit input (the editing event).
// The setters are bound in scene data to their widgets' change notifications.
class StandardCameraSettings
    : public ObstructionTogglesPanel<StandardCameraSettings, StandardCamera>,
      public PanelEditingEvent<StandardCameraSettings> {
public:
    static constexpr std::string_view kTypeName = "StandardCameraSettings";
    static void Reflect(platform::TypeBuilder<StandardCameraSettings>& t);

    platform::Ref<platform::Slider> xOffsetField;
    platform::Ref<platform::Slider> yOffsetField;
    platform::Ref<platform::Slider> zOffsetField;
    platform::Ref<platform::Slider> distanceField;
    platform::Ref<platform::Slider> zoomSmoothField;
    platform::Ref<platform::Slider> zoomStepField;
    platform::Ref<platform::Slider> maxZoomField;
    platform::Ref<platform::Slider> minZoomField;
    platform::Ref<platform::Slider> smoothFollowField;
    platform::Ref<platform::Toggle> useSmoothFollowField;
    platform::Ref<platform::Slider> maxXOrbitField;
    platform::Ref<platform::Slider> minXOrbitField;
    platform::Ref<platform::Slider> xOrbitSmoothField;
    platform::Ref<platform::Slider> yOrbitSmoothField;
    platform::Ref<platform::Toggle> allowOrbitField;
    platform::Ref<platform::Toggle> rotateWithTargetField;
    platform::Ref<platform::InputField> orbitInputField;
    platform::Ref<platform::Toggle> useCollisionField;
    platform::Ref<platform::Toggle> fadeObstructionsField;
    platform::Ref<platform::Toggle> highlightTargetField;

    // Finds the camera (and its target's obstruction handler) and shows the stored values.
    void InitializeSettings();
    // Writes the factory values to every key of the panel, then shows them.
    void Reset();

    void SetOffsetX();
    void SetOffsetY();
    void SetOffsetZ();
    void SetDistance();
    void SetZoomSmooth();
    void SetZoomStep();
    void SetMaxZoom();
    void SetMinZoom();
    void SetFollowSmooth();
    void SetSmoothFollow();
    void SetMaxXOrbit();
    void SetMinXOrbit();
    void SetXOrbitSmooth();
    void SetYOrbitSmooth();
    void SetAllowOrbit();
    void SetRotateWithTarget();
    void SetOrbitInput();
    void SetCollisions();
    void SetFadeObstructions();
    void SetHighlightTarget();

    // Gives a new target (the next ball) the fading and tint the toggles show; the
    // camera switch calls it when the followed object changes.
    void ApplyObstructionToggles();
};

}  // namespace game

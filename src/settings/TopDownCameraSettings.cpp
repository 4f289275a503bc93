/*
 * Describes the top-down camera's settings panel as a table of rows, each joining a widget, its
 * setter, a settings key, a target field and an optional factory value. InitializeSettings and
 * Reset run over the whole table, while a widget setter passes just its own row to Apply. Twelve
 * rows reach into the camera and two into the obstruction handler. The keys are the TOPDOWN ones,
 * so this panel's values are stored apart from those of the follow camera.
 */
#include "settings/TopDownCameraSettings.h"

namespace game {

TB_REGISTER_TYPE(TopDownCameraSettings);

namespace {

using Panel = TopDownCameraSettings;
using Keys = CameraSettings;
using Cam = TopDownCamera;
using Slider = panel::Row<Panel, platform::Slider, Cam>;
using Toggle = panel::Row<Panel, platform::Toggle, Cam>;
using Text = panel::Row<Panel, platform::InputField, Cam>;
using Obstruction = panel::Row<Panel, platform::Toggle, ObstructionHandler>;

// The panel's widgets with their keys, governed fields and factory values.
const Slider kDistance{&Panel::distanceField, &Panel::SetDistance, &Keys::TOPDOWN_DISTANCE,
                       [](Cam& c) -> float& { return c.position.distanceFromTarget; }, -50.0f};
// Zooming as a whole can be switched off here; the step, smoothing and bounds keep their own keys
// and are not touched by this flag.
const Toggle kAllowZoom{&Panel::allowZoomField, &Panel::SetAllowZoom, &Keys::TOPDOWN_ALLOW_ZOOM,
                        [](Cam& c) -> bool& { return c.position.allowZoom; }, true};
const Slider kZoomSmooth{&Panel::zoomSmoothField, &Panel::SetZoomSmooth, &Keys::TOPDOWN_ZOOM_SMOOTH,
                         [](Cam& c) -> float& { return c.position.zoomSmooth; }, 2.0f};
const Slider kZoomStep{&Panel::zoomStepField, &Panel::SetZoomStep, &Keys::TOPDOWN_ZOOM_STEP,
                       [](Cam& c) -> float& { return c.position.zoomStep; }, 10.0f};
// The larger number is the nearer bound: -30 is the closest distance and -60 the farthest, with
// the factory distance of -50 between them. Changing one of the three defaults means checking the
// other two.
const Slider kMaxZoom{&Panel::maxZoomField, &Panel::SetMaxZoom, &Keys::TOPDOWN_MAX_ZOOM,
                      [](Cam& c) -> float& { return c.position.maxZoom; }, -30.0f};
const Slider kMinZoom{&Panel::minZoomField, &Panel::SetMinZoom, &Keys::TOPDOWN_MIN_ZOOM,
                      [](Cam& c) -> float& { return c.position.minZoom; }, -60.0f};
// The amount of smoothing, on the slider smoothFollowField. The on/off flag is the next row, on
// the toggle useSmoothFollowField, so take care not to cross the two.
const Slider kFollowSmooth{&Panel::smoothFollowField, &Panel::SetFollowSmooth,
                           &Keys::TOPDOWN_FOLLOW_SMOOTH,
                           [](Cam& c) -> float& { return c.position.smooth; }, 0.05f};
const Toggle kSmoothFollow{&Panel::useSmoothFollowField, &Panel::SetSmoothFollow,
                           &Keys::TOPDOWN_USE_SMOOTH_FOLLOW,
                           [](Cam& c) -> bool& { return c.position.smoothFollow; }, true};
// The reset leaves the pitch the player chose.
const Slider kXRotation{&Panel::xRotationField, &Panel::SetXRotation, &Keys::TOPDOWN_X_ROTATION,
                        [](Cam& c) -> float& { return c.orbit.xRotation; }, std::nullopt};
// The factory value is 10 here, so this default is not shared with the follow camera's panel,
// which uses 5.
const Slider kYOrbitSmooth{&Panel::yOrbitSmoothField, &Panel::SetYOrbitSmooth,
                           &Keys::TOPDOWN_Y_ORBIT_SMOOTH,
                           [](Cam& c) -> float& { return c.orbit.yOrbitSmooth; }, 10.0f};
const Toggle kAllowOrbit{&Panel::allowOrbitField, &Panel::SetAllowOrbit, &Keys::TOPDOWN_ALLOW_ORBIT,
                         [](Cam& c) -> bool& { return c.orbit.allowOrbit; }, true};
// A text row: the accessor gives a string reference, and the widget is an input field.
const Text kOrbitInput{&Panel::orbitInputField, &Panel::SetOrbitInput, &Keys::TOPDOWN_ORBIT_INPUT,
                       [](Cam& c) -> std::string& { return c.input.MOUSE_ORBIT; }, "Fire1"};
// From here the accessors take the obstruction handler, not the camera, so these two rows have a
// type of their own.
const Obstruction kFadeObstructions{
    &Panel::fadeObstructionsField, &Panel::SetFadeObstructions, &Keys::TOPDOWN_FADE_OBSTRUCTIONS,
    [](ObstructionHandler& h) -> bool& { return h.obstructionSetting.active; }, false};
// Independent of the fade flag although both sit in obstructionSetting; either can be on without
// the other.
const Obstruction kHighlightTarget{
    &Panel::highlightTargetField, &Panel::SetHighlightTarget, &Keys::TOPDOWN_HIGHLIGHT_TARGET,
    [](ObstructionHandler& h) -> bool& { return h.obstructionSetting.changeTargetColor; }, false};

// Fill and reset order.
const auto kRows = std::tie(kDistance, kAllowZoom, kZoomSmooth, kZoomStep, kMaxZoom, kMinZoom,
                            kFollowSmooth, kSmoothFollow, kXRotation, kYOrbitSmooth, kAllowOrbit,
                            kOrbitInput, kFadeObstructions, kHighlightTarget);

}  // namespace

// Scene data finds the widgets and the bound setters by these strings, so a string must stay the
// same even if its member is renamed. A new widget needs both a Field entry and an Operation entry
// for its setter.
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
    // The tuple refers to the row constants instead of copying them and fixes the order in which
    // they are shown. A row missing from it would not be filled here.
    Fill(kRows);
}

// Covers the same rows as InitializeSettings, but the pitch row has no factory value and so keeps
// its setting. After a reset the distance is -50 and the zoom range -60 to -30, whatever the pitch
// was.
void TopDownCameraSettings::Reset() {
    ResetTo(kRows);
}

// The new value comes from the widget named in the row, so no argument is needed. The other widget
// setters follow the same pattern and differ only in the row they pass.
void TopDownCameraSettings::SetDistance() {
    Apply(kDistance);
}

void TopDownCameraSettings::SetAllowZoom() {
    Apply(kAllowZoom);
}

void TopDownCameraSettings::SetZoomSmooth() {
    Apply(kZoomSmooth);
}

void TopDownCameraSettings::SetZoomStep() {
    Apply(kZoomStep);
}

void TopDownCameraSettings::SetMaxZoom() {
    Apply(kMaxZoom);
}

void TopDownCameraSettings::SetMinZoom() {
    Apply(kMinZoom);
}

void TopDownCameraSettings::SetFollowSmooth() {
    Apply(kFollowSmooth);
}

void TopDownCameraSettings::SetSmoothFollow() {
    Apply(kSmoothFollow);
}

// This setter is the way the pitch changes from the panel, since Reset leaves it alone.
void TopDownCameraSettings::SetXRotation() {
    Apply(kXRotation);
}

void TopDownCameraSettings::SetYOrbitSmooth() {
    Apply(kYOrbitSmooth);
}

void TopDownCameraSettings::SetAllowOrbit() {
    Apply(kAllowOrbit);
}

void TopDownCameraSettings::SetOrbitInput() {
    Apply(kOrbitInput);
}

// Acts on the handler of the followed target, so the choice has to be carried over when the target
// changes.
void TopDownCameraSettings::SetFadeObstructions() {
    Apply(kFadeObstructions);
}

void TopDownCameraSettings::SetHighlightTarget() {
    Apply(kHighlightTarget);
}

// Carries that choice over: it passes the fade row first and the highlight row second. The two
// have the same type, so a swap would compile without complaint.
void TopDownCameraSettings::ApplyObstructionToggles() {
    ShowObstructionToggles(kFadeObstructions, kHighlightTarget);
}

}  // namespace game

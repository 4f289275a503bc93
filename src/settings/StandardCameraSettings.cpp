/*
 * Ties each widget of the follow camera's settings panel to a settings key, a setter and a field
 * of the camera or of the obstruction handler. One constant row per widget holds these links with
 * the factory value, and a tuple of all the rows drives both filling and resetting the panel. A
 * widget setter does nothing but hand its own row to Apply, so a control's key, target field or
 * default is changed in the row and not in the setter. A new control needs a row, a place in the
 * tuple, a setter and its entries in Reflect.
 */
#include "settings/StandardCameraSettings.h"

namespace game {

TB_REGISTER_TYPE(StandardCameraSettings);

namespace {

using Panel = StandardCameraSettings;
using Keys = CameraSettings;
using Cam = StandardCamera;
using Slider = panel::Row<Panel, platform::Slider, Cam>;
using Toggle = panel::Row<Panel, platform::Toggle, Cam>;
using Text = panel::Row<Panel, platform::InputField, Cam>;
using Obstruction = panel::Row<Panel, platform::Toggle, ObstructionHandler>;

// The panel's widgets with their keys, governed fields and factory values.
const Slider kOffsetX{&Panel::xOffsetField, &Panel::SetOffsetX, &Keys::STANDARD_LOCAL_OFFSET_X,
                      [](Cam& c) -> float& { return c.position.targetPosOffset.x; }, 0.0f};
// The accessor must return a reference: with a plain float the row would get a copy, and the
// camera's own offset could not be changed through it.
const Slider kOffsetY{&Panel::yOffsetField, &Panel::SetOffsetY, &Keys::STANDARD_LOCAL_OFFSET_Y,
                      [](Cam& c) -> float& { return c.position.targetPosOffset.y; }, 0.0f};
const Slider kOffsetZ{&Panel::zOffsetField, &Panel::SetOffsetZ, &Keys::STANDARD_LOCAL_OFFSET_Z,
                      [](Cam& c) -> float& { return c.position.targetPosOffset.z; }, 0.0f};
// Distances are negative in this panel. The factory distance of -8 lies between the minimum zoom
// of -15 and the maximum zoom of -2, so a new default should stay inside those bounds.
const Slider kDistance{&Panel::distanceField, &Panel::SetDistance, &Keys::STANDARD_DISTANCE,
                       [](Cam& c) -> float& { return c.position.distanceFromTarget; }, -8.0f};
const Slider kZoomSmooth{&Panel::zoomSmoothField, &Panel::SetZoomSmooth,
                         &Keys::STANDARD_ZOOM_SMOOTH,
                         [](Cam& c) -> float& { return c.position.zoomSmooth; }, 2.0f};
const Slider kZoomStep{&Panel::zoomStepField, &Panel::SetZoomStep, &Keys::STANDARD_ZOOM_STEP,
                       [](Cam& c) -> float& { return c.position.zoomStep; }, 10.0f};
// Maximum zoom is the near end of the range but the numerically larger bound: -2 is greater than
// -15, though only 2 units from the target instead of 15.
const Slider kMaxZoom{&Panel::maxZoomField, &Panel::SetMaxZoom, &Keys::STANDARD_MAX_ZOOM,
                      [](Cam& c) -> float& { return c.position.maxZoom; }, -2.0f};
const Slider kMinZoom{&Panel::minZoomField, &Panel::SetMinZoom, &Keys::STANDARD_MIN_ZOOM,
                      [](Cam& c) -> float& { return c.position.minZoom; }, -15.0f};
// The names are easily crossed: this row is the smoothing amount, shown on the slider
// smoothFollowField, while kSmoothFollow is the on/off flag, shown on the toggle
// useSmoothFollowField.
const Slider kFollowSmooth{&Panel::smoothFollowField, &Panel::SetFollowSmooth,
                           &Keys::STANDARD_FOLLOW_SMOOTH,
                           [](Cam& c) -> float& { return c.position.smooth; }, 0.05f};
// The flag has its own key beside the amount, so switching smooth following off leaves the stored
// amount as it was for when it is switched on again.
const Toggle kSmoothFollow{&Panel::useSmoothFollowField, &Panel::SetSmoothFollow,
                           &Keys::STANDARD_USE_SMOOTH_FOLLOW,
                           [](Cam& c) -> bool& { return c.position.smoothFollow; }, true};
// With the next row this bounds the rotation about X. The factory range runs from -50 to 25, so it
// is not symmetric about 0.
const Slider kMaxXOrbit{&Panel::maxXOrbitField, &Panel::SetMaxXOrbit, &Keys::STANDARD_MAX_X_ORBIT,
                        [](Cam& c) -> float& { return c.orbit.maxXRotation; }, 25.0f};
const Slider kMinXOrbit{&Panel::minXOrbitField, &Panel::SetMinXOrbit, &Keys::STANDARD_MIN_X_ORBIT,
                        [](Cam& c) -> float& { return c.orbit.minXRotation; }, -50.0f};
// The X and Y smoothing rows have separate keys and fields, so either axis can be tuned alone
// although both start at 5.
const Slider kXOrbitSmooth{&Panel::xOrbitSmoothField, &Panel::SetXOrbitSmooth,
                           &Keys::STANDARD_X_ORBIT_SMOOTH,
                           [](Cam& c) -> float& { return c.orbit.xOrbitSmooth; }, 5.0f};
const Slider kYOrbitSmooth{&Panel::yOrbitSmoothField, &Panel::SetYOrbitSmooth,
                           &Keys::STANDARD_Y_ORBIT_SMOOTH,
                           [](Cam& c) -> float& { return c.orbit.yOrbitSmooth; }, 5.0f};
const Toggle kAllowOrbit{&Panel::allowOrbitField, &Panel::SetAllowOrbit,
                         &Keys::STANDARD_ALLOW_ORBIT,
                         [](Cam& c) -> bool& { return c.orbit.allowOrbit; }, true};
const Toggle kRotateWithTarget{&Panel::rotateWithTargetField, &Panel::SetRotateWithTarget,
                               &Keys::STANDARD_ROTATE_WITH_TARGET,
                               [](Cam& c) -> bool& { return c.orbit.rotateWithTarget; }, true};
// The value here is text, so the row is built on an input field and its accessor hands out a
// string reference instead of a number or a flag.
const Text kOrbitInput{&Panel::orbitInputField, &Panel::SetOrbitInput, &Keys::STANDARD_ORBIT_INPUT,
                       [](Cam& c) -> std::string& { return c.input.MOUSE_ORBIT; }, "Fire1"};
// This flag sits on the camera itself, not in its position, orbit or input group.
const Toggle kCollisions{&Panel::useCollisionField, &Panel::SetCollisions,
                         &Keys::STANDARD_USE_COLLISION,
                         [](Cam& c) -> bool& { return c.useCollision; }, true};
// This row and the next govern the obstruction handler, so their accessors take that object
// instead of the camera. The handler belongs to the followed target, which is why both rows are
// needed again in ApplyObstructionToggles.
const Obstruction kFadeObstructions{
    &Panel::fadeObstructionsField, &Panel::SetFadeObstructions, &Keys::STANDARD_FADE_OBSTRUCTIONS,
    [](ObstructionHandler& h) -> bool& { return h.obstructionSetting.active; }, false};
// A separate flag in the same obstructionSetting, so the target's colour change can be on while
// fading is off.
const Obstruction kHighlightTarget{
    &Panel::highlightTargetField, &Panel::SetHighlightTarget, &Keys::STANDARD_HIGHLIGHT_TARGET,
    [](ObstructionHandler& h) -> bool& { return h.obstructionSetting.changeTargetColor; }, false};

// Fill and reset order.
const auto kRows = std::tie(
    kOffsetX, kOffsetY, kOffsetZ, kDistance, kZoomSmooth, kZoomStep, kMaxZoom, kMinZoom,
    kFollowSmooth, kSmoothFollow, kMaxXOrbit, kMinXOrbit, kXOrbitSmooth, kYOrbitSmooth, kAllowOrbit,
    kRotateWithTarget, kOrbitInput, kCollisions, kFadeObstructions, kHighlightTarget);

}  // namespace

// The strings are the names scene data uses for the widgets and for the setters bound to them.
// Renaming a member while also changing its string would cut those bindings.
// ApplyObstructionToggles is not listed, since it is called from code and not from a widget.
void StandardCameraSettings::Reflect(platform::TypeBuilder<StandardCameraSettings>& t) {
    t.Field("xOffsetField", &StandardCameraSettings::xOffsetField)
        .Field("yOffsetField", &StandardCameraSettings::yOffsetField)
        .Field("zOffsetField", &StandardCameraSettings::zOffsetField)
        .Field("distanceField", &StandardCameraSettings::distanceField)
        .Field("zoomSmoothField", &StandardCameraSettings::zoomSmoothField)
        .Field("zoomStepField", &StandardCameraSettings::zoomStepField)
        .Field("maxZoomField", &StandardCameraSettings::maxZoomField)
        .Field("minZoomField", &StandardCameraSettings::minZoomField)
        .Field("smoothFollowField", &StandardCameraSettings::smoothFollowField)
        .Field("useSmoothFollowField", &StandardCameraSettings::useSmoothFollowField)
        .Field("maxXOrbitField", &StandardCameraSettings::maxXOrbitField)
        .Field("minXOrbitField", &StandardCameraSettings::minXOrbitField)
        .Field("xOrbitSmoothField", &StandardCameraSettings::xOrbitSmoothField)
        .Field("yOrbitSmoothField", &StandardCameraSettings::yOrbitSmoothField)
        .Field("allowOrbitField", &StandardCameraSettings::allowOrbitField)
        .Field("rotateWithTargetField", &StandardCameraSettings::rotateWithTargetField)
        .Field("orbitInputField", &StandardCameraSettings::orbitInputField)
        .Field("useCollisionField", &StandardCameraSettings::useCollisionField)
        .Field("fadeObstructionsField", &StandardCameraSettings::fadeObstructionsField)
        .Field("highlightTargetField", &StandardCameraSettings::highlightTargetField)
        .Operation("InitializeSettings", &StandardCameraSettings::InitializeSettings)
        .Operation("Reset", &StandardCameraSettings::Reset)
        .Operation("SetOffsetX", &StandardCameraSettings::SetOffsetX)
        .Operation("SetOffsetY", &StandardCameraSettings::SetOffsetY)
        .Operation("SetOffsetZ", &StandardCameraSettings::SetOffsetZ)
        .Operation("SetDistance", &StandardCameraSettings::SetDistance)
        .Operation("SetZoomSmooth", &StandardCameraSettings::SetZoomSmooth)
        .Operation("SetZoomStep", &StandardCameraSettings::SetZoomStep)
        .Operation("SetMaxZoom", &StandardCameraSettings::SetMaxZoom)
        .Operation("SetMinZoom", &StandardCameraSettings::SetMinZoom)
        .Operation("SetFollowSmooth", &StandardCameraSettings::SetFollowSmooth)
        .Operation("SetSmoothFollow", &StandardCameraSettings::SetSmoothFollow)
        .Operation("SetMaxXOrbit", &StandardCameraSettings::SetMaxXOrbit)
        .Operation("SetMinXOrbit", &StandardCameraSettings::SetMinXOrbit)
        .Operation("SetXOrbitSmooth", &StandardCameraSettings::SetXOrbitSmooth)
        .Operation("SetYOrbitSmooth", &StandardCameraSettings::SetYOrbitSmooth)
        .Operation("SetAllowOrbit", &StandardCameraSettings::SetAllowOrbit)
        .Operation("SetRotateWithTarget", &StandardCameraSettings::SetRotateWithTarget)
        .Operation("SetOrbitInput", &StandardCameraSettings::SetOrbitInput)
        .Operation("SetCollisions", &StandardCameraSettings::SetCollisions)
        .Operation("SetFadeObstructions", &StandardCameraSettings::SetFadeObstructions)
        .Operation("SetHighlightTarget", &StandardCameraSettings::SetHighlightTarget);
}

void StandardCameraSettings::InitializeSettings() {
    // The tuple comes from std::tie and holds references to the row constants, not copies. A row
    // left out of it still works through its setter but is neither filled here nor reset.
    Fill(kRows);
}

// Uses the same tuple as InitializeSettings, so the rows that are shown and the rows that are
// reset cannot drift apart. Every row of this panel has a factory value; the distance, for
// example, goes back to -8.
void StandardCameraSettings::Reset() {
    ResetTo(kRows);
}

// Takes no argument, because the row already names the widget that holds the new value. The other
// widget setters work the same way, and each must pass the row that lists it as its setter.
void StandardCameraSettings::SetOffsetX() {
    Apply(kOffsetX);
}

void StandardCameraSettings::SetOffsetY() {
    Apply(kOffsetY);
}

void StandardCameraSettings::SetOffsetZ() {
    Apply(kOffsetZ);
}

// For example, a slider moved to -10 gives the camera a distanceFromTarget of -10 and stores it
// under STANDARD_DISTANCE.
void StandardCameraSettings::SetDistance() {
    Apply(kDistance);
}

void StandardCameraSettings::SetZoomSmooth() {
    Apply(kZoomSmooth);
}

void StandardCameraSettings::SetZoomStep() {
    Apply(kZoomStep);
}

void StandardCameraSettings::SetMaxZoom() {
    Apply(kMaxZoom);
}

void StandardCameraSettings::SetMinZoom() {
    Apply(kMinZoom);
}

// Applies the smoothing amount; the toggle's flag goes through SetSmoothFollow. Check the binding
// when wiring either one, as the two names differ only in word order.
void StandardCameraSettings::SetFollowSmooth() {
    Apply(kFollowSmooth);
}

void StandardCameraSettings::SetSmoothFollow() {
    Apply(kSmoothFollow);
}

void StandardCameraSettings::SetMaxXOrbit() {
    Apply(kMaxXOrbit);
}

void StandardCameraSettings::SetMinXOrbit() {
    Apply(kMinXOrbit);
}

void StandardCameraSettings::SetXOrbitSmooth() {
    Apply(kXOrbitSmooth);
}

void StandardCameraSettings::SetYOrbitSmooth() {
    Apply(kYOrbitSmooth);
}

void StandardCameraSettings::SetAllowOrbit() {
    Apply(kAllowOrbit);
}

void StandardCameraSettings::SetRotateWithTarget() {
    Apply(kRotateWithTarget);
}

void StandardCameraSettings::SetOrbitInput() {
    Apply(kOrbitInput);
}

void StandardCameraSettings::SetCollisions() {
    Apply(kCollisions);
}

// Reaches the target's obstruction handler, not the camera.
void StandardCameraSettings::SetFadeObstructions() {
    Apply(kFadeObstructions);
}

void StandardCameraSettings::SetHighlightTarget() {
    Apply(kHighlightTarget);
}

// Only the two handler rows are passed on, since the camera keeps its own values when the target
// changes. Both rows have the same type, so the compiler would not notice if they were swapped;
// fading comes first, the highlight second.
void StandardCameraSettings::ApplyObstructionToggles() {
    ShowObstructionToggles(kFadeObstructions, kHighlightTarget);
}

}  // namespace game

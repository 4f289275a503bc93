/*
 * Describes the strategy camera's panel as one table of slider, toggle and text rows that govern
 * the camera's position, orbit and input groups. The shared base walks the table to fill or reset
 * the panel, and in both cases each value passes through the panel's own setter on its way to the
 * camera. That matters for the distance, whose setter also updates a second camera field outside
 * the table. The camera is looked up by InitializeSettings, so setters called earlier store their
 * value without reaching it.
 */
#include "settings/RTSCameraSettings.h"

namespace game {

TB_REGISTER_TYPE(RTSCameraSettings);

namespace {

using Panel = RTSCameraSettings;
using Keys = CameraSettings;
using Cam = RTSCamera;
using Slider = panel::Row<Panel, platform::Slider, Cam>;
using Toggle = panel::Row<Panel, platform::Toggle, Cam>;
using Text = panel::Row<Panel, platform::InputField, Cam>;

// The panel's widgets with their keys, governed fields and factory values.
const Toggle kInvertPan{&Panel::invertPanField, &Panel::SetInverPan, &Keys::RTS_INVERT_PAN,
                        [](Cam& c) -> bool& { return c.position.invertPan; }, true};
const Slider kPanSmooth{&Panel::panSmoothField, &Panel::SetPanSmooth, &Keys::RTS_PAN_SMOOTH,
                        [](Cam& c) -> float& { return c.position.panSmooth; }, 75.0f};
// The factory value becomes a std::string inside the row, so the reset stores it through the text
// overload of StoreValue and not the flag one.
const Text kPanInput{&Panel::panInputField, &Panel::SetPanInput, &Keys::RTS_PAN_INPUT,
                     [](Cam& c) -> std::string& { return c.input.PAN; }, "Fire1"};
const Slider kDistance{&Panel::distanceField, &Panel::SetDistance, &Keys::RTS_DISTANCE,
                       [](Cam& c) -> float& { return c.position.distanceFromGround; }, 40.0f};
// Governs the flag alone: the zoom's smoothing, step and limits are rows of their own and keep
// their values while zoom is off.
const Toggle kAllowZoom{&Panel::allowZoomField, &Panel::SetAllowZoom, &Keys::RTS_ALLOW_ZOOM,
                        [](Cam& c) -> bool& { return c.position.allowZoom; }, true};
const Slider kZoomSmooth{&Panel::zoomSmoothField, &Panel::SetZoomSmooth, &Keys::RTS_ZOOM_SMOOTH,
                         [](Cam& c) -> float& { return c.position.zoomSmooth; }, 2.0f};
const Slider kZoomStep{&Panel::zoomStepField, &Panel::SetZoomStep, &Keys::RTS_ZOOM_STEP,
                       [](Cam& c) -> float& { return c.position.zoomStep; }, 10.0f};
// The maximum zoom is the smaller number: 25 here against 80 for the minimum, with the factory
// distance of 40 between them.
const Slider kMaxZoom{&Panel::maxZoomField, &Panel::SetMaxZoom, &Keys::RTS_MAX_ZOOM,
                      [](Cam& c) -> float& { return c.position.maxZoom; }, 25.0f};
const Slider kMinZoom{&Panel::minZoomField, &Panel::SetMinZoom, &Keys::RTS_MIN_ZOOM,
                      [](Cam& c) -> float& { return c.position.minZoom; }, 80.0f};
const Slider kXRotation{&Panel::xRotationField, &Panel::SetXRotation, &Keys::RTS_X_ROTATION,
                        [](Cam& c) -> float& { return c.orbit.xRotation; }, 50.0f};
const Slider kYOrbitSmooth{&Panel::yOrbitSmoothField, &Panel::SetYOrbitSmooth,
                           &Keys::RTS_Y_ORBIT_SMOOTH,
                           [](Cam& c) -> float& { return c.orbit.yOrbitSmooth; }, 100.0f};
const Toggle kAllowOrbit{&Panel::allowOrbitField, &Panel::SetAllowOrbit, &Keys::RTS_ALLOW_ORBIT,
                         [](Cam& c) -> bool& { return c.orbit.allowYOrbit; }, true};
// The factory orbit input differs from the pan's "Fire1", so the two start on separate inputs.
const Text kOrbitInput{&Panel::orbitInputField, &Panel::SetOrbitInput, &Keys::RTS_ORBIT_INPUT,
                       [](Cam& c) -> std::string& { return c.input.ORBIT_Y; }, "Fire2"};

// Fill and reset order.
const auto kRows =
    std::tie(kInvertPan, kPanSmooth, kPanInput, kDistance, kAllowZoom, kZoomSmooth, kZoomStep,
             kMaxZoom, kMinZoom, kXRotation, kYOrbitSmooth, kAllowOrbit, kOrbitInput);

}  // namespace

// The names given here must stay in step with the scene data that binds the setters, "SetInverPan"
// with its spelling included.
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

// Rows are filled through their setters, so a stored distance of 55 within the slider's range ends
// up in both distanceFromGround and newDistance.
void RTSCameraSettings::InitializeSettings() {
    Fill(kRows);
}

// Stores the whole set of factory values first and then fills, which brings the camera to them at
// once. A value outside its slider's range is clamped during that fill, and the clamped number is
// what stays stored.
void RTSCameraSettings::Reset() {
    ResetTo(kRows);
}

void RTSCameraSettings::SetInverPan() {
    Apply(kInvertPan);
}

void RTSCameraSettings::SetPanSmooth() {
    Apply(kPanSmooth);
}

// The text goes to the camera and the store exactly as the field holds it, on each notification
// the scene binds to this setter.
void RTSCameraSettings::SetPanInput() {
    Apply(kPanInput);
}

// The zoom goal moves with the distance, so the zoom does not pull the camera back.
void RTSCameraSettings::SetDistance() {
    // Apply returning true proves that distanceField is set, but it also returns true without a
    // camera, hence the second check. With the slider at 40, both distanceFromGround and
    // newDistance become 40; setting the first alone would leave the old goal in place.
    if (Apply(kDistance) && camera) camera->position.newDistance = distanceField->value;
}

void RTSCameraSettings::SetAllowZoom() {
    Apply(kAllowZoom);
}

void RTSCameraSettings::SetZoomSmooth() {
    Apply(kZoomSmooth);
}

void RTSCameraSettings::SetZoomStep() {
    Apply(kZoomStep);
}

// Writes the limit only; the current distance and its goal are not touched here.
void RTSCameraSettings::SetMaxZoom() {
    Apply(kMaxZoom);
}

void RTSCameraSettings::SetMinZoom() {
    Apply(kMinZoom);
}

void RTSCameraSettings::SetXRotation() {
    Apply(kXRotation);
}

void RTSCameraSettings::SetYOrbitSmooth() {
    Apply(kYOrbitSmooth);
}

// Leaves the orbit's smoothing and input as they are, so allowing the orbit again brings back the
// same behaviour.
void RTSCameraSettings::SetAllowOrbit() {
    Apply(kAllowOrbit);
}

void RTSCameraSettings::SetOrbitInput() {
    Apply(kOrbitInput);
}

}  // namespace game

/*
 * Holds 56 key strings, each in a private field with a read-only accessor. They fall into four
 * groups by prefix, Standard, TopDown, RTS and FPS, with one key outside them. A caller gets the
 * registry from Instance and asks it for a key by accessor; the parameter values themselves are
 * not kept here. A new parameter needs a field with a string no other key uses, and an accessor
 * that returns it.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// The one registry of the stored keys of every camera parameter. The keys are the stored
// format: the panels and the camera switch take them from here and never spell one
// themselves. The strings never change.
class CameraSettings : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CameraSettings";
    // Registers no fields, so the keys come from the initialisers below and not from scene data.
    static void Reflect(platform::TypeBuilder<CameraSettings>& t);

    // The registry made last is the one in use; none once it is destroyed.
    CameraSettings();
    // Null before the first registry is constructed and after the latest is destroyed, so check
    // the result before asking for a key. An older registry that is still alive does not take over
    // again.
    static CameraSettings* Instance();

    // The one key without a group prefix. Like the other accessors it returns a reference into
    // this object, valid only while the registry lives; copy the string to keep it longer.
    const std::string& CAMERA_TYPE() const { return camera_type; }
    // The offset is spread over three keys, one for each axis, so reading or writing the whole
    // offset takes all three.
    const std::string& STANDARD_LOCAL_OFFSET_X() const { return standard_local_offset_x; }
    const std::string& STANDARD_LOCAL_OFFSET_Y() const { return standard_local_offset_y; }
    const std::string& STANDARD_LOCAL_OFFSET_Z() const { return standard_local_offset_z; }
    // Standard, TopDown and RTS each have a distance key of their own, so a value stored for one
    // leaves the others alone.
    const std::string& STANDARD_DISTANCE() const { return standard_distance; }
    const std::string& STANDARD_ZOOM_SMOOTH() const { return standard_zoom_smooth; }
    const std::string& STANDARD_ZOOM_STEP() const { return standard_zoom_step; }
    // The maximum comes before the minimum here, as in the other groups. Both accessors have the
    // same type, so the compiler will not notice if they are swapped.
    const std::string& STANDARD_MAX_ZOOM() const { return standard_max_zoom; }
    const std::string& STANDARD_MIN_ZOOM() const { return standard_min_zoom; }
    // Easily confused with the next accessor: this one gives "StandardFollowSmooth", the next
    // "StandardUseSmoothFollow", and they are separate entries.
    const std::string& STANDARD_FOLLOW_SMOOTH() const { return standard_follow_smooth; }
    const std::string& STANDARD_USE_SMOOTH_FOLLOW() const { return standard_use_smooth_follow; }
    // Standard has a maximum and a minimum for the X orbit, where TopDown and RTS have a single
    // X_ROTATION key.
    const std::string& STANDARD_MAX_X_ORBIT() const { return standard_max_x_orbit; }
    const std::string& STANDARD_MIN_X_ORBIT() const { return standard_min_x_orbit; }
    const std::string& STANDARD_X_ORBIT_SMOOTH() const { return standard_x_orbit_smooth; }
    const std::string& STANDARD_Y_ORBIT_SMOOTH() const { return standard_y_orbit_smooth; }
    const std::string& STANDARD_ALLOW_ORBIT() const { return standard_allow_orbit; }
    const std::string& STANDARD_ROTATE_WITH_TARGET() const { return standard_rotate_with_target; }
    const std::string& STANDARD_ORBIT_INPUT() const { return standard_orbit_input; }
    const std::string& STANDARD_USE_COLLISION() const { return standard_use_collision; }
    const std::string& STANDARD_FADE_OBSTRUCTIONS() const { return standard_fade_obstructions; }
    const std::string& STANDARD_HIGHLIGHT_TARGET() const { return standard_highlight_target; }
    const std::string& TOPDOWN_DISTANCE() const { return topdown_distance; }
    // TopDown and RTS have an allow-zoom key; Standard has none, so code that handles the groups
    // alike must leave it out there.
    const std::string& TOPDOWN_ALLOW_ZOOM() const { return topdown_allow_zoom; }
    const std::string& TOPDOWN_ZOOM_SMOOTH() const { return topdown_zoom_smooth; }
    const std::string& TOPDOWN_ZOOM_STEP() const { return topdown_zoom_step; }
    const std::string& TOPDOWN_MAX_ZOOM() const { return topdown_max_zoom; }
    const std::string& TOPDOWN_MIN_ZOOM() const { return topdown_min_zoom; }
    const std::string& TOPDOWN_FOLLOW_SMOOTH() const { return topdown_follow_smooth; }
    const std::string& TOPDOWN_USE_SMOOTH_FOLLOW() const { return topdown_use_smooth_follow; }
    const std::string& TOPDOWN_X_ROTATION() const { return topdown_x_rotation; }
    const std::string& TOPDOWN_Y_ORBIT_SMOOTH() const { return topdown_y_orbit_smooth; }
    const std::string& TOPDOWN_ALLOW_ORBIT() const { return topdown_allow_orbit; }
    const std::string& TOPDOWN_ORBIT_INPUT() const { return topdown_orbit_input; }
    const std::string& TOPDOWN_FADE_OBSTRUCTIONS() const { return topdown_fade_obstructions; }
    const std::string& TOPDOWN_HIGHLIGHT_TARGET() const { return topdown_highlight_target; }
    // The pan keys exist in this group alone, and in return it has no follow keys.
    const std::string& RTS_INVERT_PAN() const { return rts_invert_pan; }
    const std::string& RTS_PAN_SMOOTH() const { return rts_pan_smooth; }
    const std::string& RTS_PAN_INPUT() const { return rts_pan_input; }
    const std::string& RTS_DISTANCE() const { return rts_distance; }
    const std::string& RTS_ALLOW_ZOOM() const { return rts_allow_zoom; }
    const std::string& RTS_ZOOM_SMOOTH() const { return rts_zoom_smooth; }
    const std::string& RTS_ZOOM_STEP() const { return rts_zoom_step; }
    const std::string& RTS_MAX_ZOOM() const { return rts_max_zoom; }
    const std::string& RTS_MIN_ZOOM() const { return rts_min_zoom; }
    const std::string& RTS_X_ROTATION() const { return rts_x_rotation; }
    const std::string& RTS_Y_ORBIT_SMOOTH() const { return rts_y_orbit_smooth; }
    const std::string& RTS_ALLOW_ORBIT() const { return rts_allow_orbit; }
    const std::string& RTS_ORBIT_INPUT() const { return rts_orbit_input; }
    // The axis stands before OFFSET here, while the Standard accessors put it last; the stored
    // string "FPSLocalYOffset" follows the same order.
    const std::string& FPS_LOCAL_Y_OFFSET() const { return fps_local_y_offset; }
    const std::string& FPS_USE_SMOOTH_LOOK() const { return fps_use_smooth_look; }
    const std::string& FPS_SMOOTH_LOOK_TIME() const { return fps_smooth_look_time; }
    const std::string& FPS_X_LOOK_SENSITIVITY() const { return fps_x_look_sensitivity; }
    const std::string& FPS_Y_LOOK_SENSITIVITY() const { return fps_y_look_sensitivity; }
    const std::string& FPS_USE_BOUNCE() const { return fps_use_bounce; }
    const std::string& FPS_BOUNCE_FREQUENCY() const { return fps_bounce_frequency; }
    const std::string& FPS_BOUNCE_AMPLITUDE() const { return fps_bounce_amplitude; }

private:
    // No method assigns to these fields after construction, so every registry gives the same
    // strings.
    std::string camera_type = "CameraType";
    // Field and accessor share a name apart from case, and the string is that name in capitalised
    // words without underscores. Keep the three in step when adding a key, since nothing checks
    // that they agree.
    std::string standard_local_offset_x = "StandardLocalOffsetX";
    std::string standard_local_offset_y = "StandardLocalOffsetY";
    std::string standard_local_offset_z = "StandardLocalOffsetZ";
    std::string standard_distance = "StandardDistance";
    std::string standard_zoom_smooth = "StandardZoomSmooth";
    std::string standard_zoom_step = "StandardZoomStep";
    std::string standard_max_zoom = "StandardMaxZoom";
    std::string standard_min_zoom = "StandardMinZoom";
    std::string standard_follow_smooth = "StandardFollowSmooth";
    std::string standard_use_smooth_follow = "StandardUseSmoothFollow";
    std::string standard_max_x_orbit = "StandardMaxXOrbit";
    std::string standard_min_x_orbit = "StandardMinXOrbit";
    std::string standard_x_orbit_smooth = "StandardXOrbitSmooth";
    std::string standard_y_orbit_smooth = "StandardYOrbitSmooth";
    std::string standard_allow_orbit = "StandardAllowOrbit";
    std::string standard_rotate_with_target = "StandardRotateWithTarget";
    std::string standard_orbit_input = "StandardOrbitInput";
    std::string standard_use_collision = "StandardUseCollision";
    std::string standard_fade_obstructions = "StandardFadeObstructions";
    std::string standard_highlight_target = "StandardHighlightTarget";
    // The prefix is written "TopDown" with a capital D, although the field name has topdown as one
    // word.
    std::string topdown_distance = "TopDownDistance";
    std::string topdown_allow_zoom = "TopDownAllowZoom";
    std::string topdown_zoom_smooth = "TopDownZoomSmooth";
    std::string topdown_zoom_step = "TopDownZoomStep";
    std::string topdown_max_zoom = "TopDownMaxZoom";
    std::string topdown_min_zoom = "TopDownMinZoom";
    std::string topdown_follow_smooth = "TopDownFollowSmooth";
    std::string topdown_use_smooth_follow = "TopDownUseSmoothFollow";
    std::string topdown_x_rotation = "TopDownXRotation";
    std::string topdown_y_orbit_smooth = "TopDownYOrbitSmooth";
    std::string topdown_allow_orbit = "TopDownAllowOrbit";
    std::string topdown_orbit_input = "TopDownOrbitInput";
    std::string topdown_fade_obstructions = "TopDownFadeObstructions";
    std::string topdown_highlight_target = "TopDownHighlightTarget";
    // RTS and FPS stay in full capitals inside the strings, so a key cannot be made by
    // capitalising just the first letter of each word.
    std::string rts_invert_pan = "RTSInvertPan";
    std::string rts_pan_smooth = "RTSPanSmooth";
    std::string rts_pan_input = "RTSPanInput";
    std::string rts_distance = "RTSDistance";
    std::string rts_allow_zoom = "RTSAllowZoom";
    std::string rts_zoom_smooth = "RTSZoomSmooth";
    std::string rts_zoom_step = "RTSZoomStep";
    std::string rts_max_zoom = "RTSMaxZoom";
    std::string rts_min_zoom = "RTSMinZoom";
    std::string rts_x_rotation = "RTSXRotation";
    std::string rts_y_orbit_smooth = "RTSYOrbitSmooth";
    std::string rts_allow_orbit = "RTSAllowOrbit";
    std::string rts_orbit_input = "RTSOrbitInput";
    std::string fps_local_y_offset = "FPSLocalYOffset";
    std::string fps_use_smooth_look = "FPSUseSmoothLook";
    // This string has a capital M after the double S. It has to match the stored key letter for
    // letter; with any other spelling, values saved earlier would no longer be found.
    std::string fps_smooth_look_time = "FPSSMoothLookTime";
    std::string fps_x_look_sensitivity = "FPSXLookSensitivity";
    std::string fps_y_look_sensitivity = "FPSYLookSensitivity";
    std::string fps_use_bounce = "FPSUseBounce";
    std::string fps_bounce_frequency = "FPSBounceFrequency";
    std::string fps_bounce_amplitude = "FPSBounceAmplitude";
};

}  // namespace game

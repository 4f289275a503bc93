/*
 * Pins the names under which camera settings are stored, so that renaming one, which would orphan
 * the values players already have, fails a test. A table pairs each accessor of CameraSettings
 * with its literal key, and one test calls them all through a live registry. The other test covers
 * which registry Instance() returns as registries are created and destroyed. No frames are run,
 * since both behaviours must hold as soon as a component is added or removed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Scene.h"
#include "settings/CameraSettings.h"
#include "support/HeadlessRuntime.h"

namespace game {
namespace {

// Ties an accessor to the literal text it must return. The literal is written out by hand on
// purpose: taking it from the registry would compare the registry with itself.
struct KeyRow {
    // Pointer to a const member function, so a row names an accessor without needing a registry;
    // the test supplies the object later with ->*.
    const std::string& (CameraSettings::*property)() const;
    const char* key;
};

// The stored format, letter for letter.
const KeyRow kKeys[] = {
    {&CameraSettings::CAMERA_TYPE, "CameraType"},
    {&CameraSettings::STANDARD_LOCAL_OFFSET_X, "StandardLocalOffsetX"},
    {&CameraSettings::STANDARD_LOCAL_OFFSET_Y, "StandardLocalOffsetY"},
    {&CameraSettings::STANDARD_LOCAL_OFFSET_Z, "StandardLocalOffsetZ"},
    {&CameraSettings::STANDARD_DISTANCE, "StandardDistance"},
    {&CameraSettings::STANDARD_ZOOM_SMOOTH, "StandardZoomSmooth"},
    {&CameraSettings::STANDARD_ZOOM_STEP, "StandardZoomStep"},
    {&CameraSettings::STANDARD_MAX_ZOOM, "StandardMaxZoom"},
    {&CameraSettings::STANDARD_MIN_ZOOM, "StandardMinZoom"},
    {&CameraSettings::STANDARD_FOLLOW_SMOOTH, "StandardFollowSmooth"},
    {&CameraSettings::STANDARD_USE_SMOOTH_FOLLOW, "StandardUseSmoothFollow"},
    {&CameraSettings::STANDARD_MAX_X_ORBIT, "StandardMaxXOrbit"},
    {&CameraSettings::STANDARD_MIN_X_ORBIT, "StandardMinXOrbit"},
    {&CameraSettings::STANDARD_X_ORBIT_SMOOTH, "StandardXOrbitSmooth"},
    {&CameraSettings::STANDARD_Y_ORBIT_SMOOTH, "StandardYOrbitSmooth"},
    {&CameraSettings::STANDARD_ALLOW_ORBIT, "StandardAllowOrbit"},
    {&CameraSettings::STANDARD_ROTATE_WITH_TARGET, "StandardRotateWithTarget"},
    {&CameraSettings::STANDARD_ORBIT_INPUT, "StandardOrbitInput"},
    {&CameraSettings::STANDARD_USE_COLLISION, "StandardUseCollision"},
    {&CameraSettings::STANDARD_FADE_OBSTRUCTIONS, "StandardFadeObstructions"},
    {&CameraSettings::STANDARD_HIGHLIGHT_TARGET, "StandardHighlightTarget"},
    {&CameraSettings::TOPDOWN_DISTANCE, "TopDownDistance"},
    {&CameraSettings::TOPDOWN_ALLOW_ZOOM, "TopDownAllowZoom"},
    {&CameraSettings::TOPDOWN_ZOOM_SMOOTH, "TopDownZoomSmooth"},
    {&CameraSettings::TOPDOWN_ZOOM_STEP, "TopDownZoomStep"},
    {&CameraSettings::TOPDOWN_MAX_ZOOM, "TopDownMaxZoom"},
    {&CameraSettings::TOPDOWN_MIN_ZOOM, "TopDownMinZoom"},
    {&CameraSettings::TOPDOWN_FOLLOW_SMOOTH, "TopDownFollowSmooth"},
    {&CameraSettings::TOPDOWN_USE_SMOOTH_FOLLOW, "TopDownUseSmoothFollow"},
    {&CameraSettings::TOPDOWN_X_ROTATION, "TopDownXRotation"},
    {&CameraSettings::TOPDOWN_Y_ORBIT_SMOOTH, "TopDownYOrbitSmooth"},
    {&CameraSettings::TOPDOWN_ALLOW_ORBIT, "TopDownAllowOrbit"},
    {&CameraSettings::TOPDOWN_ORBIT_INPUT, "TopDownOrbitInput"},
    {&CameraSettings::TOPDOWN_FADE_OBSTRUCTIONS, "TopDownFadeObstructions"},
    {&CameraSettings::TOPDOWN_HIGHLIGHT_TARGET, "TopDownHighlightTarget"},
    {&CameraSettings::RTS_INVERT_PAN, "RTSInvertPan"},
    {&CameraSettings::RTS_PAN_SMOOTH, "RTSPanSmooth"},
    {&CameraSettings::RTS_PAN_INPUT, "RTSPanInput"},
    {&CameraSettings::RTS_DISTANCE, "RTSDistance"},
    {&CameraSettings::RTS_ALLOW_ZOOM, "RTSAllowZoom"},
    {&CameraSettings::RTS_ZOOM_SMOOTH, "RTSZoomSmooth"},
    {&CameraSettings::RTS_ZOOM_STEP, "RTSZoomStep"},
    {&CameraSettings::RTS_MAX_ZOOM, "RTSMaxZoom"},
    {&CameraSettings::RTS_MIN_ZOOM, "RTSMinZoom"},
    {&CameraSettings::RTS_X_ROTATION, "RTSXRotation"},
    {&CameraSettings::RTS_Y_ORBIT_SMOOTH, "RTSYOrbitSmooth"},
    {&CameraSettings::RTS_ALLOW_ORBIT, "RTSAllowOrbit"},
    {&CameraSettings::RTS_ORBIT_INPUT, "RTSOrbitInput"},
    {&CameraSettings::FPS_LOCAL_Y_OFFSET, "FPSLocalYOffset"},
    {&CameraSettings::FPS_USE_SMOOTH_LOOK, "FPSUseSmoothLook"},
    {&CameraSettings::FPS_SMOOTH_LOOK_TIME, "FPSSMoothLookTime"},
    {&CameraSettings::FPS_X_LOOK_SENSITIVITY, "FPSXLookSensitivity"},
    {&CameraSettings::FPS_Y_LOOK_SENSITIVITY, "FPSYLookSensitivity"},
    {&CameraSettings::FPS_USE_BOUNCE, "FPSUseBounce"},
    {&CameraSettings::FPS_BOUNCE_FREQUENCY, "FPSBounceFrequency"},
    {&CameraSettings::FPS_BOUNCE_AMPLITUDE, "FPSBounceAmplitude"},
};

// Each test gets a runtime of its own, so a registry made in one test belongs to a scene that is
// gone before the next begins.
class CameraSettingsKeysTest : public ::testing::Test {
protected:
    // The runtime is built in the initialiser list, so it already exists when the game's types are
    // registered and before a test adds a component.
    CameraSettingsKeysTest() : runtime_(testsupport::HeadlessOptions("camera-settings-keys")) {
        RegisterGameTypes();
    }
    platform::Runtime runtime_;
};

// Checks spelling row by row and uniqueness over the whole table. Two settings sharing a key would
// overwrite each other in the store.
TEST_F(CameraSettingsKeysTest, EveryKeyIsSpelledAsStoredAndNoTwoShareOne) {
    auto* registry = runtime_.scene().CreateObject("Registry").AddComponent<CameraSettings>();
    // Stops at once if adding the component did not make it the current registry.
    ASSERT_EQ(CameraSettings::Instance(), registry);
    std::set<std::string> seen;
    for (const KeyRow& row : kKeys) {
        // The left side is a std::string, so this compares characters and not pointers. Case
        // counts: FPSSMoothLookTime keeps its capital M because that is the stored spelling.
        EXPECT_EQ((registry->*row.property)(), row.key);
        // A set drops repeats, so two accessors returning one key would leave 55 entries for 56
        // rows.
        seen.insert((registry->*row.property)());
    }
    // Guards the table itself: a row lost or added by accident changes the count. A new setting
    // needs a new row and both numbers raised.
    EXPECT_EQ(std::size(kKeys), 56u);
    EXPECT_EQ(seen.size(), 56u);
}

// The latest registry replaces the earlier one as the instance. When it goes, the instance becomes
// null and does not fall back to the first, even though that one still exists.
TEST_F(CameraSettingsKeysTest, TheRegistryMadeLastIsInUseUntilItIsGone) {
    platform::Scene& scene = runtime_.scene();
    auto* first = scene.CreateObject("First").AddComponent<CameraSettings>();
    platform::SceneObject& secondObject = scene.CreateObject("Second");
    auto* second = secondObject.AddComponent<CameraSettings>();
    EXPECT_EQ(CameraSettings::Instance(), second);
    scene.Destroy(secondObject);
    // Destroy only marks the object; the flush carries out the removal, so the instance is checked
    // after it.
    scene.FlushDestroyed();
    EXPECT_EQ(CameraSettings::Instance(), nullptr);
    // Losing the role of instance does not disable a registry: its keys can still be read through
    // a direct pointer.
    EXPECT_EQ(first->CAMERA_TYPE(), "CameraType");
}

}  // namespace
}  // namespace game

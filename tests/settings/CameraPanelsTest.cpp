/*
 * Drives the camera settings window through its widgets and compares three places a value can
 * live: the widget, the camera's own fields and the settings store. CameraRig supplies the
 * launched game, its cameras and panels. Tests write stored state after Launch and before the
 * first RunFrames, because the panels pick up the store during that frame. Restart followed by
 * another frame then shows what survives a relaunch. Two parameterised suites feed tables through
 * one body each, one for valid widget changes and one for unusable stored values; the remaining
 * tests cover resets, logging, pointer focus and the fold button.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEventSystem.h"
#include "settings/UIButton_WindowHider.h"
#include "settings/WindowToolBar.h"
#include "support/CameraRig.h"
#include "support/CaseName.h"

namespace game {
namespace {

using platform::Settings;
using Stored = std::variant<float, int, std::string>;

// The alternative held by the expected value picks the getter, so a 1 meant as a flag must be
// written as an int and not as 1.0f. The ASSERT returns from this helper alone: after a missing
// key the calling test carries on with its next check.
void ExpectStored(const std::string& key, const Stored& expected) {
    ASSERT_TRUE(Settings::HasKey(key)) << key;
    if (const float* f = std::get_if<float>(&expected)) {
        // The fallback is a number that no expected entry holds, so a read that falls back to it
        // fails the comparison instead of passing by chance.
        EXPECT_FLOAT_EQ(Settings::GetFloat(key, -12345.0f), *f) << key;
    } else if (const int* i = std::get_if<int>(&expected)) {
        EXPECT_EQ(Settings::GetInt(key, -12345), *i) << key;
    } else {
        EXPECT_EQ(Settings::GetString(key, "?"), std::get<std::string>(expected)) << key;
    }
}

// Every camera parameter key in the registry's order, with what the panels' resets leave
// there: the factory values, and for "TopDownXRotation" (which no reset touches) the -70 the
// reset test stores first.
const std::vector<std::pair<std::string, Stored>> kFactory = {
    {"StandardLocalOffsetX", 0.0f},
    {"StandardLocalOffsetY", 0.0f},
    {"StandardLocalOffsetZ", 0.0f},
    {"StandardDistance", -8.0f},
    {"StandardZoomSmooth", 2.0f},
    {"StandardZoomStep", 10.0f},
    {"StandardMaxZoom", -2.0f},
    {"StandardMinZoom", -15.0f},
    {"StandardFollowSmooth", 0.05f},
    {"StandardUseSmoothFollow", 1},
    {"StandardMaxXOrbit", 25.0f},
    {"StandardMinXOrbit", -50.0f},
    {"StandardXOrbitSmooth", 5.0f},
    {"StandardYOrbitSmooth", 5.0f},
    {"StandardAllowOrbit", 1},
    {"StandardRotateWithTarget", 1},
    {"StandardOrbitInput", "Fire1"},
    {"StandardFadeObstructions", 0},
    {"StandardHighlightTarget", 0},
    {"StandardUseCollision", 1},
    {"TopDownDistance", -50.0f},
    {"TopDownAllowZoom", 1},
    {"TopDownZoomSmooth", 2.0f},
    {"TopDownZoomStep", 10.0f},
    {"TopDownMaxZoom", -30.0f},
    {"TopDownMinZoom", -60.0f},
    {"TopDownFollowSmooth", 0.05f},
    {"TopDownUseSmoothFollow", 1},
    {"TopDownXRotation", -70.0f},
    {"TopDownYOrbitSmooth", 10.0f},
    {"TopDownAllowOrbit", 1},
    {"TopDownOrbitInput", "Fire1"},
    {"TopDownFadeObstructions", 0},
    {"TopDownHighlightTarget", 0},
    {"RTSInvertPan", 1},
    {"RTSPanSmooth", 75.0f},
    {"RTSPanInput", "Fire1"},
    {"RTSDistance", 40.0f},
    {"RTSAllowZoom", 1},
    {"RTSZoomSmooth", 2.0f},
    {"RTSZoomStep", 10.0f},
    {"RTSMaxZoom", 25.0f},
    {"RTSMinZoom", 80.0f},
    {"RTSXRotation", 50.0f},
    {"RTSYOrbitSmooth", 100.0f},
    {"RTSAllowOrbit", 1},
    {"RTSOrbitInput", "Fire2"},
    {"FPSLocalYOffset", 2.0f},
    {"FPSUseSmoothLook", 1},
    {"FPSSMoothLookTime", 10.0f},
    {"FPSXLookSensitivity", 200.0f},
    {"FPSYLookSensitivity", 320.0f},
    {"FPSUseBounce", 1},
    {"FPSBounceFrequency", 4.0f},
    {"FPSBounceAmplitude", 2.0f},
};

// Has no members of its own; it gives the plain tests a suite name apart from the parameterised
// suites built on the same rig.
class CameraPanelsTest : public testsupport::CameraRig {};

// The four resets are called directly on the panels, without choosing each mode in the list first.
// The whole kFactory table is then checked in the store, followed by samples of the cameras, a
// slider and the obstruction handler.
TEST_F(CameraPanelsTest, ResetWritesEachPanelsFactoryValuesAndShowsThem) {
    Launch();
    RunFrames(1);
    Settings::SetFloat("TopDownXRotation", -70.0f);
    followPanel->Reset();
    topDownPanel->Reset();
    rtsPanel->Reset();
    fpsPanel->Reset();
    for (const auto& [key, value] : kFactory) ExpectStored(key, value);
    // The follow camera's built-in zoom step is 2; the factory value reaches it.
    EXPECT_EQ(follow->position.zoomStep, 10.0f);
    // The slider has to move with the reset as well, otherwise the window would go on showing the
    // old number.
    EXPECT_EQ(Widget<platform::Slider>("Window/Follow/ZoomStep/Slider").value, 10.0f);
    // The strategy camera's factory orbit button is Fire2, while the follow and top-down cameras
    // use Fire1, so a reset that mixed up the panels would show here.
    EXPECT_EQ(rts->input.ORBIT_Y, "Fire2");
    EXPECT_FALSE(obstruction->obstructionSetting.active);
    EXPECT_EQ(fps->bounceAmplitude, 2.0f);
}

// One widget of a panel changed as the player would: the camera has the value at once, the
// store has it, and after a relaunch the camera has it again.
struct ChangeCase {
    const char* name;
    // Index into the mode list: the cases use 0 for follow, 1 for top-down, 2 for strategy and 3
    // for first person. It must match the panel named in the widget path.
    int mode;
    const char* widget;
    const char* key;
    // The held type also decides how the widget is operated: a float moves a slider, an int of 0
    // or 1 sets a toggle, and a string is typed into an input field.
    Stored value;
    // Called twice, before and after the relaunch. The rig arrives as an argument because the case
    // table is built before any fixture exists, so a lambda has no camera to capture.
    std::function<void(const testsupport::CameraRig&, const Stored&)> expectOnCamera;
};

// WithParamInterface is added beside the rig, and not TestWithParam, because the rig already
// brings in the gtest base class and a second copy of it would be ambiguous.
class PanelChangeTest : public testsupport::CameraRig,
                        public ::testing::WithParamInterface<ChangeCase> {
protected:
    // Sliders and toggles are set by a direct call, but text goes through scripted typing, so that
    // branch alone has to run a frame before the caller can look at the camera.
    void Change(const ChangeCase& c) {
        if (const float* f = std::get_if<float>(&c.value)) {
            Widget<platform::Slider>(c.widget).SetValue(*f);
        } else if (const int* on = std::get_if<int>(&c.value)) {
            Widget<platform::Toggle>(c.widget).SetIsOn(*on != 0);
        } else {
            auto& input = Widget<platform::InputField>(c.widget);
            // The field is activated before anything is typed so that it receives the keys.
            // Clearing it next makes the result the typed text alone, for example Jump and not
            // Fire1Jump.
            input.ActivateInputField();
            input.SetText("");
            Scripted().Type(std::get<std::string>(c.value) + "\n");
            RunFrames(1);
        }
    }
};

// The same two checks run on both sides of the relaunch, with no widget touched after it, so the
// second pair can be met by stored state alone.
TEST_P(PanelChangeTest, ReachesTheCameraAtOnceAndTheStoreAndComesBackAfterARelaunch) {
    const ChangeCase& c = GetParam();
    Launch();
    // The player types only into an open window.
    Settings::SetInt("CameraSettingsActive", 1);
    // This frame lets the window open from the flag just stored; the mode is chosen and the widget
    // changed after that.
    RunFrames(1);
    modeList->SetValue(c.mode);
    Change(c);
    c.expectOnCamera(*this, c.value);
    ExpectStored(c.key, c.value);

    // The rig's members are used again after this call, so they have to refer to the relaunched
    // game's objects. A widget reference taken before it should not be kept.
    Restart();
    RunFrames(1);
    // Nothing sets the list after the relaunch, so the chosen mode itself must have been stored
    // along with the parameter.
    EXPECT_EQ(modeList->value, c.mode);
    c.expectOnCamera(*this, c.value);
    ExpectStored(c.key, c.value);
}

// The three short accessors unpack a case's value. A case whose lambda asks for another type than
// it stores makes std::get throw, which gtest reports as a failure of that case.
float F(const Stored& v) {
    return std::get<float>(v);
}
// Flags travel as ints in the store but are bools on the cameras, so the comparison needs this
// conversion.
bool On(const Stored& v) {
    return std::get<int>(v) != 0;
}
// Returns a reference into the variant, valid as long as the case's value is.
const std::string& S(const Stored& v) {
    return std::get<std::string>(v);
}

// Every value here differs from the kFactory entry for its key, for example 7.5 against 10 for the
// zoom step and Fire3 against Fire1 for the pan button. A panel that fell back to its factory
// value would therefore fail. Keep that property when adding a case, and keep the type in step
// with the widget.
INSTANTIATE_TEST_SUITE_P(
    Widgets, PanelChangeTest,
    ::testing::Values(
        ChangeCase{"FollowZoomStep", 0, "Window/Follow/ZoomStep/Slider", "StandardZoomStep", 7.5f,
                   [](const auto& rig, const Stored& v) {
                       EXPECT_EQ(rig.follow->position.zoomStep, F(v));
                   }},
        ChangeCase{"FollowLookHeight", 0, "Window/Follow/OffsetY/Slider", "StandardLocalOffsetY",
                   5.0f,
                   [](const auto& rig, const Stored& v) {
                       EXPECT_EQ(rig.follow->position.targetPosOffset.y, F(v));
                   }},
        ChangeCase{"FollowSmoothFollowOff", 0, "Window/Follow/SmoothFollow/Toggle",
                   "StandardUseSmoothFollow", 0,
                   [](const auto& rig, const Stored& v) {
                       EXPECT_EQ(rig.follow->position.smoothFollow, On(v));
                   }},
        ChangeCase{"FollowOrbitButton", 0, "Window/Follow/OrbitInput/Input", "StandardOrbitInput",
                   std::string("Jump"),
                   [](const auto& rig, const Stored& v) {
                       EXPECT_EQ(rig.follow->input.MOUSE_ORBIT, S(v));
                   }},
        ChangeCase{"TopDownPitch", 1, "Window/TopDown/XRotation/Slider", "TopDownXRotation", -40.0f,
                   [](const auto& rig, const Stored& v) {
                       EXPECT_EQ(rig.topDown->orbit.xRotation, F(v));
                   }},
        ChangeCase{"TopDownTurnOff", 1, "Window/TopDown/AllowOrbit/Toggle", "TopDownAllowOrbit", 0,
                   [](const auto& rig, const Stored& v) {
                       EXPECT_EQ(rig.topDown->orbit.allowOrbit, On(v));
                   }},
        ChangeCase{"StrategyHeight", 2, "Window/Strategy/Distance/Slider", "RTSDistance", 60.0f,
                   [](const auto& rig, const Stored& v) {
                       // The slider has to set both the height and newDistance to 60. A change
                       // that reached just one of them would leave the two disagreeing, so both
                       // are compared.
                       EXPECT_EQ(rig.rts->position.distanceFromGround, F(v));
                       EXPECT_EQ(rig.rts->position.newDistance, F(v));
                   }},
        ChangeCase{"StrategyPanButton", 2, "Window/Strategy/PanInput/Input", "RTSPanInput",
                   std::string("Fire3"),
                   [](const auto& rig, const Stored& v) { EXPECT_EQ(rig.rts->input.PAN, S(v)); }},
        ChangeCase{
            "FirstPersonEyeHeight", 3, "Window/FirstPerson/YOffset/Slider", "FPSLocalYOffset", 3.5f,
            [](const auto& rig, const Stored& v) { EXPECT_EQ(rig.fps->targetYOffset, F(v)); }},
        ChangeCase{"FirstPersonHeadBobOff", 3, "Window/FirstPerson/UseBounce/Toggle",
                   "FPSUseBounce", 0,
                   [](const auto& rig, const Stored& v) { EXPECT_EQ(rig.fps->useBounce, On(v)); }}),
    testsupport::CaseName{});

// The first half works on the rig's obstruction handler, the second on a target that lacks one.
// The handler's field and the stored 0 are both checked, since a toggle has to change the two
// together.
TEST_F(CameraPanelsTest, TheObstructionTogglesWorkOnTheHandlerOfTheCamerasTarget) {
    Launch();
    RunFrames(1);
    Widget<platform::Toggle>("Window/Follow/FadeObstructions/Toggle").SetIsOn(false);
    EXPECT_FALSE(obstruction->obstructionSetting.active);
    EXPECT_EQ(Settings::GetInt("StandardFadeObstructions", -1), 0);
    Widget<platform::Toggle>("Window/Follow/HighlightTarget/Toggle").SetIsOn(false);
    EXPECT_FALSE(obstruction->obstructionSetting.changeTargetColor);
    EXPECT_EQ(Settings::GetInt("StandardHighlightTarget", -1), 0);

    // A target without a handler: each use says so and stores nothing.
    follow->target = walker;
    // Run again after the target is swapped, so that the panel works with the new target and not
    // with the one it was set up for.
    followPanel->InitializeSettings();
    // The first half left a 0 under this key. Without the delete, the final HasKey check would
    // find that old entry and fail whatever the toggle did.
    Settings::DeleteKey("StandardFadeObstructions");
    // Capturing starts after the panel was set up again, so the message found below must come from
    // using the toggle.
    platform::LogCapture log;
    Widget<platform::Toggle>("Window/Follow/FadeObstructions/Toggle").SetIsOn(true);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Your target is missing the ObstructionHandler component."));
    EXPECT_FALSE(Settings::HasKey("StandardFadeObstructions"));
}

// Reads a key with the getter that matches the type held in kind; the value in kind is ignored. A
// missing key yields the fallback, so two reads of a missing key compare equal, which is why the
// caller counts HasKey separately.
Stored Read(const std::string& key, const Stored& kind) {
    if (std::holds_alternative<float>(kind)) return Settings::GetFloat(key, -12345.0f);
    if (std::holds_alternative<int>(kind)) return Settings::GetInt(key, -12345);
    return Settings::GetString(key, "?");
}

// Takes a snapshot of the store, relaunches and compares key by key. The totals are 55 entries of
// kFactory plus CameraType, which that table leaves out: 56.
TEST_F(CameraPanelsTest, EveryCameraKeyIsWrittenAndReadBackAfterARelaunch) {
    Launch();
    RunFrames(1);
    // Visiting each mode gives every panel its turn to write its keys. The tour ends on 0 so that
    // the follow panel is the active one for the slider change and CameraType is left at 0.
    for (int mode : {1, 2, 3, 0}) modeList->SetValue(mode);
    // 12 is neither the camera's built-in step of 2 nor the factory 10, so finding it after the
    // relaunch shows that the stored value was used.
    Widget<platform::Slider>("Window/Follow/ZoomStep/Slider").SetValue(12.0f);
    int written = Settings::HasKey("CameraType") ? 1 : 0;
    std::vector<Stored> before;
    for (const auto& [key, kind] : kFactory) {
        written += Settings::HasKey(key) ? 1 : 0;
        before.push_back(Read(key, kind));
    }
    EXPECT_EQ(written, 56);

    Restart();
    RunFrames(1);
    for (int mode : {1, 2, 3, 0}) modeList->SetValue(mode);
    // CameraType counts as read back when it is 0, the mode the tour ended on; the fallback of -1
    // keeps a missing key from counting.
    int readBack = Settings::GetInt("CameraType", -1) == 0 ? 1 : 0;
    for (std::size_t i = 0; i < kFactory.size(); ++i) {
        // Comparing variants is exact and includes the type, with no float tolerance. That is
        // intended: a value must come back from the store unchanged.
        const bool same = Read(kFactory[i].first, kFactory[i].second) == before[i];
        EXPECT_TRUE(same) << kFactory[i].first;
        readBack += same ? 1 : 0;
    }
    EXPECT_EQ(readBack, 56);
    EXPECT_EQ(follow->position.zoomStep, 12.0f);
    // Puts the two counts into gtest's XML report, where they can be read without going through
    // the log.
    RecordProperty("keys_written", written);
    RecordProperty("keys_read_back", readBack);
}

// With nothing stored, the built-in values win over the panels' factory values: zoom step is 2
// here and not 10, zoom smooth 100 and not 2. They must appear in the widgets and be written to
// the store.
TEST_F(CameraPanelsTest, FirstRunShowsAndKeepsTheCamerasOwnValues) {
    Launch();
    Settings::SetInt("CameraSettingsActive", 1);
    RunFrames(2);
    EXPECT_EQ(Widget<platform::Text>("Window/Follow/ZoomStep/Value").text, "2.0");
    // Labels keep the decimals a value needs but show at least one: 0.05 stays 0.05, while 2 and
    // 100 become 2.0 and 100.0.
    EXPECT_EQ(Widget<platform::Text>("Window/Follow/FollowSmooth/Value").text, "0.05");
    EXPECT_EQ(Widget<platform::Text>("Window/Follow/ZoomSmooth/Value").text, "100.0");
    EXPECT_EQ(Widget<platform::Slider>("Window/Follow/ZoomStep/Slider").value, 2.0f);
    EXPECT_EQ(follow->position.zoomStep, 2.0f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("StandardZoomStep", -1.0f), 2.0f);
    EXPECT_EQ(Settings::GetInt("StandardAllowOrbit", -1), 1);
    EXPECT_EQ(Settings::GetString("StandardOrbitInput"), "Fire1");
    EXPECT_EQ(follow->input.MOUSE_ORBIT, "Fire1");
}

// One unusable store entry and the state it must lead to.
struct BadStoreCase {
    const char* name;
    // Run after Launch but before the first frame, so the entry is in place when the panels first
    // read the store.
    std::function<void()> store;
    const char* widget;
    std::function<void(const testsupport::CameraRig&)> expect;
};

class BadStoreTest : public testsupport::CameraRig,
                     public ::testing::WithParamInterface<BadStoreCase> {};

// The capture starts after the bad entry is written, so it covers just the frame that reads it.
// Exactly one warning is required: silence fails, and so does reporting the same entry twice or an
// unrelated warning in that frame.
TEST_P(BadStoreTest, IsReportedAndNeverReachesTheCamera) {
    const BadStoreCase& c = GetParam();
    Launch();
    c.store();
    platform::LogCapture log;
    RunFrames(1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
    c.expect(*this);
}

// Covers a number out of range, text in place of a number, NaN, an invalid flag and a number in
// place of text. The first is pulled to the nearest limit; the other four leave the camera's own
// value standing.
INSTANTIATE_TEST_SUITE_P(
    Stored, BadStoreTest,
    ::testing::Values(
        BadStoreCase{"NumberPastTheSliderIsClamped",
                     [] { Settings::SetFloat("StandardZoomStep", 500.0f); },
                     "Window/Follow/ZoomStep/Slider",
                     [](const auto& rig) {
                         // 500 is cut to 20, the upper end of the slider, and the corrected number
                         // replaces the bad one in the store.
                         EXPECT_EQ(rig.follow->position.zoomStep, 20.0f);
                         EXPECT_FLOAT_EQ(Settings::GetFloat("StandardZoomStep"), 20.0f);
                     }},
        BadStoreCase{"TextWhereANumberBelongsKeepsTheCamerasValue",
                     [] { Settings::SetString("StandardZoomStep", "ten"); },
                     "Window/Follow/ZoomStep/Slider",
                     [](const auto& rig) {
                         // The text ten gives no number, so the built-in step of 2 stays and
                         // overwrites the text in the store.
                         EXPECT_EQ(rig.follow->position.zoomStep, 2.0f);
                         EXPECT_FLOAT_EQ(Settings::GetFloat("StandardZoomStep"), 2.0f);
                     }},
        BadStoreCase{"NotANumberKeepsTheCamerasValue",
                     [] { Settings::SetFloat("StandardZoomSmooth", std::nanf("")); },
                     "Window/Follow/ZoomSmooth/Slider",
                     [](const auto& rig) { EXPECT_EQ(rig.follow->position.zoomSmooth, 100.0f); }},
        BadStoreCase{"FlagOtherThanZeroOrOneKeepsTheCamerasValue",
                     [] { Settings::SetInt("StandardAllowOrbit", 7); },
                     "Window/Follow/AllowOrbit/Toggle",
                     [](const auto& rig) {
                         // Reading 7 as simply nonzero would also give true, so this line alone
                         // proves little. The stored value going back to 1, together with the
                         // single warning, shows that 7 was rejected.
                         EXPECT_TRUE(rig.follow->orbit.allowOrbit);
                         EXPECT_EQ(Settings::GetInt("StandardAllowOrbit"), 1);
                     }},
        BadStoreCase{"NumberWhereTextBelongsKeepsTheCamerasAxis",
                     [] { Settings::SetInt("StandardOrbitInput", 3); },
                     "Window/Follow/OrbitInput/Input",
                     [](const auto& rig) { EXPECT_EQ(rig.follow->input.MOUSE_ORBIT, "Fire1"); }}),
    testsupport::CaseName{});

// Unlike a value of the wrong type, an unknown button name is still text, so it is kept on the
// camera and in the store and not replaced by Fire1.
TEST_F(CameraPanelsTest, AnUnknownOrbitButtonIsStoredAsTypedAndReportedEachFrame) {
    Launch();
    Settings::SetString("StandardOrbitInput", "Warp");
    platform::LogCapture log;
    RunFrames(3);
    EXPECT_EQ(follow->input.MOUSE_ORBIT, "Warp");
    EXPECT_EQ(Settings::GetString("StandardOrbitInput"), "Warp");
    // Entries are matched on level and full text and then counted, because three frames must give
    // exactly three reports; a Contains check would also accept one.
    int reports = 0;
    for (const auto& entry : log.entries()) {
        if (entry.level == platform::LogLevel::Info &&
            entry.message == "Invalid orbit input. Please insert a valid value such as Fire1") {
            ++reports;
        }
    }
    EXPECT_EQ(reports, 3);
}

// Each step moves the pointer and runs a frame before it scrolls, so that editing() already
// reflects the new position when the wheel input arrives.
TEST_F(CameraPanelsTest, WhileThePointerIsOverItsPanelTheCameraNeitherZoomsNorOrbits) {
    Launch();
    Settings::SetInt("CameraSettingsActive", 1);
    RunFrames(2);
    // The hover checks mean nothing with the window closed, so the test stops here if it did not
    // open.
    ASSERT_TRUE(Find("Window").activeInHierarchy());
    const float before = follow->position.newDistance;
    // Over the follow panel (the window hangs from the top-left corner).
    Scripted().MoveMouse({300.0f, 1500.0f});
    RunFrames(1);
    EXPECT_TRUE(follow->editing());
    Scripted().Scroll({0.0f, 3.0f});
    RunFrames(1);
    // Exact equality is right here: a scroll over the panel must not touch the distance at all,
    // not even by a small smoothing step.
    EXPECT_EQ(follow->position.newDistance, before);

    Scripted().MoveMouse({950.0f, 200.0f});
    RunFrames(1);
    EXPECT_FALSE(follow->editing());
    // The same scroll as before, now with the pointer off the panel, so the position is the one
    // thing that differs between the two results.
    Scripted().Scroll({0.0f, 3.0f});
    RunFrames(1);
    EXPECT_NE(follow->position.newDistance, before);

    // The strategy camera listens to its own panel once it is the active mode.
    modeList->SetValue(2);
    Scripted().MoveMouse({300.0f, 1500.0f});
    RunFrames(1);
    // The pointer is at the same spot that set the follow camera's flag earlier. Now the strategy
    // camera must take it and the follow camera must not.
    EXPECT_TRUE(rts->editing());
    EXPECT_FALSE(follow->editing());
    Scripted().MoveMouse({950.0f, 200.0f});
    RunFrames(1);
    EXPECT_FALSE(rts->editing());
}

// Follows the window through closed, open, relaunched open and closed again, comparing the
// object's active state with the stored flag at each stage and the icon at the first three.
TEST_F(CameraPanelsTest, TheWindowStartsFoldedAndKeepsItsFoldStateUnderItsName) {
    Launch();
    RunFrames(1);
    auto& bar = Widget<WindowToolBar>("Fold");
    auto& icon = Widget<UIButton_WindowHider>("Fold/Icon");
    EXPECT_FALSE(Find("Window").activeSelf());
    EXPECT_EQ(Widget<platform::Image>("Fold/Icon").texture, platform::Texture::Builtin("plus"));
    // The flag is stored as 0 by the first frame already, before anybody presses the button; the
    // -1 fallback would show up if it were missing.
    EXPECT_EQ(Settings::GetInt("CameraSettingsActive", -1), 0);

    // The button calls both; they share the window's key.
    bar.SetWindow();
    icon.SetImage();
    EXPECT_TRUE(Find("Window").activeSelf());
    EXPECT_EQ(Widget<platform::Image>("Fold/Icon").texture, platform::Texture::Builtin("minus"));
    EXPECT_EQ(Settings::GetInt("CameraSettingsActive", -1), 1);

    // bar and icon were looked up before this relaunch, so the lines below fetch the widgets again
    // by path instead of using those references.
    Restart();
    RunFrames(1);
    EXPECT_TRUE(Find("Window").activeSelf());
    EXPECT_TRUE(Widget<WindowToolBar>("Fold").isOpen());
    EXPECT_EQ(Widget<platform::Image>("Fold/Icon").texture, platform::Texture::Builtin("minus"));
    Widget<WindowToolBar>("Fold").SetWindow();
    EXPECT_FALSE(Find("Window").activeSelf());
    EXPECT_EQ(Settings::GetInt("CameraSettingsActive", -1), 0);
}

}  // namespace
}  // namespace game

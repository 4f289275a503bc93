/*
 * Drives the camera mode drop-down, the stored "CameraType" setting and the switch behind them
 * through the shared camera rig, and looks at which controller, panel and ball settings end up on.
 * Modes are numbered 0 follow, 1 top-down, 2 strategy and 3 first person. The tests call Launch
 * first and then run a frame, because the switch reads and stores its mode in that first frame. A
 * test that needs a stored choice therefore writes it between the two calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/CameraRig.h"
#include "support/CaseName.h"

namespace game {
namespace {

using platform::Settings;

struct ModeCase {
    const char* name;
    int mode;
};

class CameraModeTest : public testsupport::CameraRig,
                       public ::testing::WithParamInterface<ModeCase> {
protected:
    // Exactly the controller and the panel of `mode` are on; the walker knows and shows it.
    void ExpectMode(int mode) {
        EXPECT_EQ(follow->enabled(), mode == 0);
        EXPECT_EQ(topDown->enabled(), mode == 1);
        EXPECT_EQ(rts->enabled(), mode == 2);
        EXPECT_EQ(fps->enabled(), mode == 3);
        EXPECT_EQ(Find("Window/Follow").activeSelf(), mode == 0);
        EXPECT_EQ(Find("Window/TopDown").activeSelf(), mode == 1);
        EXPECT_EQ(Find("Window/Strategy").activeSelf(), mode == 2);
        EXPECT_EQ(Find("Window/FirstPerson").activeSelf(), mode == 3);
        EXPECT_EQ(player->firstPersonMode, mode == 3);
        // First person is the one mode that hides the walker, both in the controller's flag and in
        // the renderer itself.
        EXPECT_EQ(fps->targetVisible, mode != 3);
        EXPECT_EQ(model->GetComponent<platform::MeshRenderer>()->enabled(), mode != 3);
        // The default of -1 is no mode, so a missing key cannot pass for mode 0.
        EXPECT_EQ(Settings::GetInt("CameraType", -1), mode);
        EXPECT_EQ(modeList->value, mode);
    }
};

TEST_P(CameraModeTest, EnablesOneControllerAndItsPanelAndComesBackAfterARelaunch) {
    const ModeCase& c = GetParam();
    Launch();
    RunFrames(1);
    modeList->SetValue(c.mode);
    ExpectMode(c.mode);
    // Two more frames show that nothing in the per-frame updates undoes the switch.
    RunFrames(2);
    ExpectMode(c.mode);

    // No mode is picked after the relaunch, so the one found there has to come from the stored
    // setting.
    Restart();
    RunFrames(1);
    ExpectMode(c.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, CameraModeTest,
                         ::testing::Values(ModeCase{"Follow", 0}, ModeCase{"TopDown", 1},
                                           ModeCase{"Strategy", 2}, ModeCase{"FirstPerson", 3}),
                         testsupport::CaseName{});

class CameraSwitchTest : public testsupport::CameraRig {};

TEST_F(CameraSwitchTest, FirstRunFollowsTheBallAndStoresTheChoice) {
    Launch();
    // Launch alone stores nothing; the key appears with the first frame, which settles on mode 0.
    ASSERT_FALSE(Settings::HasKey("CameraType"));
    RunFrames(1);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(topDown->enabled() || rts->enabled() || fps->enabled());
    EXPECT_EQ(Settings::GetInt("CameraType", -1), 0);
}

TEST_F(CameraSwitchTest, AStoredFirstPersonChoiceHidesTheWalkerAndTellsIt) {
    Launch();
    // Written after Launch but before the first frame, in time for the switch to read it.
    Settings::SetInt("CameraType", 3);
    RunFrames(1);
    EXPECT_TRUE(fps->enabled());
    EXPECT_FALSE(follow->enabled());
    EXPECT_FALSE(fps->targetVisible);
    EXPECT_TRUE(player->firstPersonMode);

    // Back to following the ball: shown again, and told first-person mode is off.
    modeList->SetValue(0);
    EXPECT_TRUE(fps->targetVisible);
    EXPECT_TRUE(model->GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_FALSE(player->firstPersonMode);
}

TEST_F(CameraSwitchTest, TheModesThatDoNotFollowTheBallStopItsObstructionFading) {
    Launch();
    RunFrames(1);
    modeList->SetValue(1);
    // Top-down leaves fading and tint on, while strategy below clears both flags.
    EXPECT_TRUE(obstruction->obstructionSetting.active);
    EXPECT_TRUE(obstruction->obstructionSetting.changeTargetColor);
    modeList->SetValue(2);
    EXPECT_FALSE(obstruction->obstructionSetting.active);
    EXPECT_FALSE(obstruction->obstructionSetting.changeTargetColor);
    // Back to following, the follow panel's stored toggles decide.
    modeList->SetValue(0);
    EXPECT_TRUE(obstruction->obstructionSetting.active);
    Widget<platform::Toggle>("Window/Follow/FadeObstructions/Toggle").SetIsOn(false);
    // First person clears both flags, so the return to mode 0 shows what is put back: the tint
    // comes on again, but fading stays off because the toggle was switched off.
    modeList->SetValue(3);
    modeList->SetValue(0);
    EXPECT_FALSE(obstruction->obstructionSetting.active);
    EXPECT_TRUE(obstruction->obstructionSetting.changeTargetColor);
}

TEST_F(CameraSwitchTest, EachNewBallGetsTheModesFading) {
    Launch();
    RunFrames(1);
    // Stands in for a new ball: an object with its own renderer and handler becomes the follow
    // camera's target, and after one frame its handler is returned so the test can see which
    // settings it was given. The scene owns the object.
    auto serve = [&] {
        platform::SceneObject& next = runtime->scene().CreateObject("Next Ball");
        next.AddComponent<platform::MeshRenderer>();
        auto* handler = next.AddComponent<ObstructionHandler>();
        follow->SetCameraTarget(&next);
        RunFrames(1);
        return handler;
    };
    // Following with nothing stored yet: the ball's own fading stands, and is kept.
    Settings::DeleteKey("StandardFadeObstructions");
    EXPECT_TRUE(serve()->obstructionSetting.active);
    // With the key deleted, the new ball's own setting, on, is written back as 1.
    EXPECT_EQ(Settings::GetInt("StandardFadeObstructions", -1), 1);
    // Following with fading switched off on the panel.
    Widget<platform::Toggle>("Window/Follow/FadeObstructions/Toggle").SetIsOn(false);
    EXPECT_FALSE(serve()->obstructionSetting.active);
    // First person: never any fading or tint.
    Widget<platform::Toggle>("Window/Follow/FadeObstructions/Toggle").SetIsOn(true);
    // The mode is set before the ball is served, so the handler gets its settings as a new target
    // and not from the mode change. The panel's toggle is on, yet first person wins.
    modeList->SetValue(3);
    ObstructionHandler* handler = serve();
    EXPECT_FALSE(handler->obstructionSetting.active);
    EXPECT_FALSE(handler->obstructionSetting.changeTargetColor);
}

// The controls as the player uses them: a click on the fold button, then on the drop-down
// and on one of its modes.
TEST_F(CameraSwitchTest, ThePlayerOpensTheWindowAndPicksAModeWithThePointer) {
    Launch();
    RunFrames(1);
    // Move, press and release each get a frame of their own, so the interface sees them as
    // separate steps of one click at the centre of the object.
    auto click = [&](const platform::SceneObject& object) {
        const platform::Vector2 at = platform::ui::RectOf(object).center();
        Scripted().MoveMouse(at);
        RunFrames(1);
        Scripted().PressMouseButton(0);
        RunFrames(1);
        Scripted().ReleaseMouseButton(0);
        RunFrames(1);
    };
    ASSERT_FALSE(Find("Window").activeSelf());
    click(Find("Fold"));
    EXPECT_TRUE(Find("Window").activeSelf());
    EXPECT_EQ(Settings::GetInt("CameraSettingsActive", -1), 1);

    click(Find("Mode"));
    // The entries are searched through this list, so the test stops here if the click did not open
    // it.
    ASSERT_NE(modeList->list(), nullptr);
    const platform::SceneObject* strategy = nullptr;
    for (auto* text : modeList->list()->GetComponentsInChildren<platform::Text>()) {
        // The entry is found by its label, and the object that carries the text is the one
        // clicked.
        if (text->text == "Strategy") strategy = &text->object();
    }
    ASSERT_NE(strategy, nullptr);
    click(*strategy);
    EXPECT_TRUE(rts->enabled());
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(Find("Window/Strategy").activeSelf());
    EXPECT_EQ(Settings::GetInt("CameraType", -1), 2);
    EXPECT_EQ(Widget<platform::Text>("Mode/Caption").text, "Strategy");
}

TEST_F(CameraSwitchTest, AnIndexOutsideTheModesChangesNothing) {
    Launch();
    RunFrames(1);
    // Starts from mode 1 so that a fallback to 0 or a clamp to 3 would show. The indices 4 and -1
    // lie just outside the valid 0 to 3.
    modeList->SetValue(1);
    cameraSwitch->SwitchToCamera(4);
    cameraSwitch->SwitchToCamera(-1);
    EXPECT_TRUE(topDown->enabled());
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(Find("Window/TopDown").activeSelf());
    EXPECT_EQ(Settings::GetInt("CameraType", -1), 1);
}

TEST_F(CameraSwitchTest, AStoredModeThatIsNoModeIsReported) {
    Launch();
    Settings::SetInt("CameraType", 9);
    // Capturing starts before the first frame, since that is when the stored value is read and the
    // warning written.
    platform::LogCapture log;
    RunFrames(1);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "Stored \"CameraType\" 9 is not a camera mode."));
    // The drop-down can only show one of its modes; that one is used and kept.
    EXPECT_EQ(modeList->value, 3);
    EXPECT_TRUE(fps->enabled());
    EXPECT_EQ(Settings::GetInt("CameraType", -1), 3);
}

TEST_F(CameraSwitchTest, OnlyTheActiveControllerHearsItsPanel) {
    Launch();
    RunFrames(1);
    modeList->SetValue(1);
    // Both events are static and reach beyond one panel, so each controller has to ignore them
    // while it is disabled. The follow camera is off in mode 1 and stays out of editing.
    StandardCameraSettings::IsEditing.Invoke(true);
    TopDownCameraSettings::IsEditing.Invoke(true);
    EXPECT_FALSE(follow->editing());
    EXPECT_TRUE(topDown->editing());
    TopDownCameraSettings::IsEditing.Invoke(false);
    EXPECT_FALSE(topDown->editing());
}

}  // namespace
}  // namespace game

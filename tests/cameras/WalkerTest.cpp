/*
 * Plays the walker with scripted keys and mouse in a running scene and checks its physics, its
 * animation parameters and the first-person camera that rides on it. Tests start in the rig's
 * launch mode; those for first person choose it through the mode list, which also changes the
 * controller from turning to strafing. Scripted input takes effect as frames and their physics
 * steps run, so frames come between an input and its check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "support/CameraRig.h"

namespace game {
namespace {

using platform::Key;
using platform::Vector3;

class WalkerTest : public testsupport::CameraRig {
protected:
    void SetUp() override {
        Launch();
        RunFrames(1);
    }
    Vector3 WalkerPosition() const { return walker->transform().position(); }
    float WalkerYaw() const { return walker->transform().eulerAngles().y; }
};

TEST_F(WalkerTest, TheGroundTestIsShortRaysFromTheCheckPointsOnTheGroundLayers) {
    RunFrames(5);
    EXPECT_TRUE(player->Grounded());
    EXPECT_TRUE(animator->GetBool("Grounded"));

    // No frame runs between the following checks, so Grounded() has to cast its rays anew on each
    // call, using the current position, ray length and layer mask.
    walker->transform().SetPosition({0.0f, 1.2f, 10.0f});
    // The foot is 0.25 above the ground now and the rays are 0.1 long.
    EXPECT_FALSE(player->Grounded());
    player->moveSetting.distToGrounded = 0.3f;
    EXPECT_TRUE(player->Grounded());
    player->moveSetting.ground = 1 << 5;
    EXPECT_FALSE(player->Grounded());
}

TEST_F(WalkerTest, JumpsFromTheGroundFallsWhileAirborneAndStopsOnLanding) {
    RunFrames(5);
    const float standing = WalkerPosition().y;
    Scripted().PressKey(Key::Space);
    RunFrames(2);
    EXPECT_GT(WalkerPosition().y, standing);
    ASSERT_FALSE(player->Grounded());
    // Holding the jump while airborne lowers the vertical speed 0.3 each physics step.
    const float rising = player->localVelocity().y;
    RunFrames(1);
    const float drop = rising - player->localVelocity().y;
    EXPECT_GT(drop, 0.0f);
    // A frame may hold more than one physics step, so the drop is checked as a multiple of 0.3.
    // The small addition keeps a drop rounded to just under a multiple, such as 0.59999, from
    // leaving a remainder near 0.3 instead of near 0.
    EXPECT_NEAR(std::fmod(drop + 1e-4f, 0.3f), 0.0f, 1e-3f);

    Scripted().ReleaseKey(Key::Space);
    RunFrames(120);
    EXPECT_TRUE(player->Grounded());
    EXPECT_EQ(player->localVelocity().y, 0.0f);
    EXPECT_NEAR(WalkerPosition().y, standing, 0.05f);
}

TEST_F(WalkerTest, RunsWhereItFacesAndTellsItsAnimation) {
    Scripted().PressKey(Key::W);
    RunFrames(30);
    EXPECT_FLOAT_EQ(player->forwardInput, 1.0f);
    EXPECT_FLOAT_EQ(player->localVelocity().z, 12.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Running"), 1.0f);
    const float z = WalkerPosition().z;
    RunFrames(30);
    // 12 units a second over 30 frames of 1/60 s make 6 units; the tolerance allows for physics
    // steps that do not line up with frames.
    EXPECT_NEAR(WalkerPosition().z - z, 6.0f, 0.3f);
}

TEST_F(WalkerTest, TurnsOnItsOwnButStrafesInFirstPersonMode) {
    Scripted().PressKey(Key::D);
    RunFrames(30);
    EXPECT_GT(WalkerYaw(), 1.0f);
    EXPECT_EQ(player->localVelocity().x, 0.0f);
    Scripted().ReleaseKey(Key::D);
    // The turn has to die out before the yaw is sampled, or the rest of it would pass for turning
    // in first-person mode.
    RunFrames(30);

    modeList->SetValue(3);
    ASSERT_TRUE(player->firstPersonMode);
    const float yaw = WalkerYaw();
    const float x = WalkerPosition().x;
    Scripted().PressKey(Key::D);
    RunFrames(30);
    EXPECT_NEAR(WalkerYaw(), yaw, 1e-3f);
    EXPECT_FLOAT_EQ(player->localVelocity().x, 12.0f);
    EXPECT_NE(WalkerPosition().x, x);
}

TEST_F(WalkerTest, TheFirstPersonCameraSitsAtEyeHeightAndClampsItsPitch) {
    modeList->SetValue(3);
    RunFrames(60);
    const Vector3 eye = WalkerPosition() + Vector3(0.0f, fps->targetYOffset, 0.0f);
    EXPECT_NEAR(glm::length(cameraObject->transform().position() - eye), 0.0f, 1e-3f);

    // Each frame's look input turns the camera in the next frame's physics steps.
    Scripted().MoveMouse({0.0f, 20000.0f});
    RunFrames(2);
    // Moving the pointer up lowers the pitch. The moves are far larger than the range, so the
    // pitch lands exactly on its limits.
    EXPECT_EQ(fps->pitch(), -60.0f);
    Scripted().MoveMouse({0.0f, -20000.0f});
    RunFrames(2);
    EXPECT_EQ(fps->pitch(), 80.0f);
}

TEST_F(WalkerTest, TabShowsAndHidesThePointerInFirstPersonMode) {
    EXPECT_TRUE(platform::Input::cursorVisible());
    modeList->SetValue(3);
    Scripted().TapKey(Key::Tab);
    RunFrames(1);
    EXPECT_FALSE(platform::Input::cursorVisible());
    Scripted().TapKey(Key::Tab);
    RunFrames(1);
    EXPECT_TRUE(platform::Input::cursorVisible());
}

TEST_F(WalkerTest, TheHeadBobsWhileWalkingAndStopsAtOnceWhenSwitchedOff) {
    modeList->SetValue(3);
    Scripted().PressKey(Key::W);
    RunFrames(40);
    EXPECT_NE(fps->bounce(), platform::Vector2(0.0f));
    // W stays held, so the walker is still moving; an exact zero one frame later shows that the
    // bob is cleared and not faded out.
    fps->useBounce = false;
    RunFrames(1);
    EXPECT_EQ(fps->bounce(), platform::Vector2(0.0f));
}

TEST_F(WalkerTest, MissingPartsAreReported) {
    platform::LogCapture log;
    platform::SceneObject& ghost = runtime->scene().CreateObject("Ghost");
    ghost.AddComponent<PlayerController>();
    fps->SetCameraTarget(nullptr);
    RunFrames(1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "The character needs a rigidbody."));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Your FPS Camera is looking for a PlayerController. Is your "
                             "character using something else?"));
}

}  // namespace
}  // namespace game

/*
 * Runs two flippers through the table's frame loop and compares their hinge motors with expected
 * ones, along with the sounds and broadcasts they cause. A test scripts touches or buttons, runs
 * frames, then matches the motor against Flipping() or Resting(), which mirror the direction for
 * each side. The resting force carries history: it is zero until a flipper first flips, and its
 * full power afterwards. The shared `pinball` object decides which input counts and when the
 * flippers stand still, and `probe` counts the broadcasts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "TableTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/physics/Joints.h"
#include "support/CaseName.h"
#include "table/FlipperAnimation.h"
#include "table/FlipperScript.h"

namespace game::testing {
namespace {

using platform::JointMotor;
using platform::Vector2;

// Motors are compared as whole values, so each field is set here, including the one that no test
// varies.
JointMotor Motor(float targetVelocity, float force) {
    JointMotor motor;
    motor.targetVelocity = targetVelocity;
    motor.force = force;
    motor.freeSpin = false;
    return motor;
}

// Two flippers on hinges under the table, each with its own up and down sound.
class FlipperScriptTest : public TableFixture {
protected:
    void SetUp() override {
        // On this screen the halves meet at x = 400 and y = 300, so a touch at (700, 100) is in
        // the lower right quarter and one at (100, 100) in the lower left.
        platform::Screen::SetSize(800, 600);
        // Set to something other than 60, so that the first test can tell that the flipper script
        // changes it.
        platform::Time::SetTargetFrameRate(0);
        left = MakeFlipper("LeftFlipper", false, "left");
        right = MakeFlipper("RightFlipper", true, "right");
    }

    // `isRight` picks both the side of the table and the direction of the motor. `key` names the
    // button that is read when the table is not in mobile mode.
    FlipperScript* MakeFlipper(const std::string& name, bool isRight, const std::string& key) {
        platform::SceneObject& bat = runtime_.scene().CreateObject(name, table);
        bat.transform().SetPosition({isRight ? 3.0f : -3.0f, 0.0f, -30.0f});
        bat.AddComponent<platform::Rigidbody>()->useGravity = false;
        bat.AddComponent<platform::BoxCollider>()->size = {1.5f, 0.3f, 0.3f};
        auto* hinge = bat.AddComponent<platform::HingeJoint>();
        hinge->axis = {0.0f, 1.0f, 0.0f};
        auto* flipper = bat.AddComponent<FlipperScript>();
        flipper->pinball = pinball;
        flipper->hinge = hinge;
        flipper->isRight = isRight;
        flipper->inputKeyName = key;
        flipper->audioSourceUp = AddSound(bat, name + "Up");
        flipper->audioSourceDown = AddSound(bat, name + "Down");
        return flipper;
    }

    static platform::ScriptedInput& Scripted() {
        return platform::InputService::Current()->scripted();
    }
    static const JointMotor& MotorOf(const FlipperScript* flipper) {
        return flipper->hinge->motor();
    }
    // Flipping: full power, right up with positive speed, left with negative.
    static JointMotor Flipping(const FlipperScript* flipper) {
        return Motor(flipper->isRight ? flipper->targetVel : -flipper->targetVel, flipper->power);
    }
    // The direction is the reverse of Flipping(). The caller passes the force, because it depends
    // on whether this flipper has flipped before: 0 if not, `power` if so.
    static JointMotor Resting(const FlipperScript* flipper, float force) {
        return Motor(flipper->isRight ? -flipper->targetVel : flipper->targetVel, force);
    }

    FlipperScript* left = nullptr;
    FlipperScript* right = nullptr;
};

TEST_F(FlipperScriptTest, FirstFrameRestsWithoutForceAndEachDownSoundPlaysAndBroadcastsOnce) {
    RunFrame();
    EXPECT_EQ(platform::Time::targetFrameRate(), 60);
    for (const FlipperScript* flipper : {left, right}) {
        EXPECT_EQ(MotorOf(flipper), Resting(flipper, 0.0f));
        EXPECT_TRUE(flipper->hinge->useMotor());
    }
    // Coming to rest on the first frame counts as a fall, although neither flipper was ever up.
    // The later tests include this one play and one broadcast in their counts.
    EXPECT_EQ(PlaysOf("LeftFlipperDown"), 1);
    EXPECT_EQ(PlaysOf("RightFlipperDown"), 1);
    EXPECT_EQ(probe->leftMoves, 1);
    EXPECT_EQ(probe->rightMoves, 1);
    // Thirty more frames at rest add nothing: sound and broadcast belong to the change, not to the
    // state.
    RunSeconds(0.5f);
    EXPECT_EQ(PlaysOf("LeftFlipperDown"), 1);
    EXPECT_EQ(PlaysOf("RightFlipperDown"), 1);
    EXPECT_EQ(PlaysOf("LeftFlipperUp") + PlaysOf("RightFlipperUp"), 0);
    EXPECT_EQ(probe->leftMoves + probe->rightMoves, 2);
}

TEST_F(FlipperScriptTest, StartsWithTheGentleRestMotorWhilePaused) {
    platform::Time::SetTimeScale(0.0f);
    RunFrame();
    for (const FlipperScript* flipper : {left, right}) {
        // Both sides share this motor, so it is not yet the mirrored resting one. That one is set
        // on the first frame that is not paused, as the test above shows.
        EXPECT_EQ(MotorOf(flipper), Motor(90.0f, 0.0f));
        EXPECT_TRUE(flipper->hinge->useMotor());
    }
    EXPECT_TRUE(platform::Audio::RecordedPlays().empty());
    EXPECT_EQ(probe->leftMoves + probe->rightMoves, 0);
}

TEST_F(FlipperScriptTest, HeldFlipPlaysUpOnceAndReleasePlaysDownAndBroadcastsOnce) {
    RunFrame();
    Scripted().BeginTouch(0, {700.0f, 100.0f});
    // The touch is held for many frames, yet the up sound plays once. The single down sound and
    // broadcast are still those of the first frame.
    RunSeconds(0.5f);
    EXPECT_EQ(MotorOf(right), Flipping(right));
    EXPECT_EQ(MotorOf(left), Resting(left, 0.0f));
    EXPECT_EQ(PlaysOf("RightFlipperUp"), 1);
    EXPECT_EQ(PlaysOf("RightFlipperDown"), 1);
    EXPECT_EQ(probe->rightMoves, 1);

    // A touch counts in the frame it ends, whatever its phase; it is gone the frame after.
    Scripted().EndTouch(0);
    RunFrame();
    EXPECT_EQ(MotorOf(right), Flipping(right));
    RunFrame();
    // Falling back keeps the flip's force.
    EXPECT_EQ(MotorOf(right), Resting(right, right->power));
    // One from the first frame and one from this release; the broadcast count moves in step with
    // it.
    EXPECT_EQ(PlaysOf("RightFlipperDown"), 2);
    EXPECT_EQ(probe->rightMoves, 2);
    RunSeconds(0.5f);
    EXPECT_EQ(PlaysOf("RightFlipperUp"), 1);
    EXPECT_EQ(PlaysOf("RightFlipperDown"), 2);
    EXPECT_EQ(probe->rightMoves, 2);
    EXPECT_EQ(probe->leftMoves, 1);
}

TEST_F(FlipperScriptTest, WithoutADownSoundAFlipperNeverBroadcasts) {
    // The broadcast goes out together with the down sound, so without that source there is none,
    // not even on the first frame. The motor does not depend on it and still falls back with full
    // force.
    right->audioSourceDown = nullptr;
    RunFrame();
    Scripted().BeginTouch(0, {700.0f, 100.0f});
    RunSeconds(0.2f);
    Scripted().EndTouch(0);
    RunSeconds(0.2f);
    EXPECT_EQ(MotorOf(right), Resting(right, right->power));
    EXPECT_EQ(probe->rightMoves, 0);
    EXPECT_EQ(probe->leftMoves, 1);
}

TEST_F(FlipperScriptTest, WithoutMobileTouchesDoNothingAndTheNamedButtonsFlip) {
    // This switches the input from touches to named buttons. Both lower quarters are then touched,
    // to show that neither side reacts.
    pinball->isMobile = false;
    RunFrame();
    Scripted().BeginTouch(0, {100.0f, 100.0f});
    Scripted().BeginTouch(1, {700.0f, 100.0f});
    RunFrame();
    EXPECT_FALSE(left->isPressed());
    EXPECT_FALSE(right->isPressed());
    EXPECT_EQ(MotorOf(left), Resting(left, 0.0f));
    EXPECT_EQ(MotorOf(right), Resting(right, 0.0f));

    Scripted().PressButton("right");
    RunFrame();
    EXPECT_EQ(MotorOf(right), Flipping(right));
    EXPECT_EQ(MotorOf(left), Resting(left, 0.0f));
    // Both changes fall in the same frame, and each side follows its own button. A released button
    // lets the flipper drop in the next frame, whereas an ended touch still counts for one.
    Scripted().PressButton("left");
    Scripted().ReleaseButton("right");
    RunFrame();
    EXPECT_EQ(MotorOf(left), Flipping(left));
    EXPECT_EQ(MotorOf(right), Resting(right, right->power));
}

TEST_F(FlipperScriptTest, BlockedFlipperRestsWhateverTheInput) {
    RunFrame();
    // The block holds for both kinds of input, so the test repeats the check with a button. The
    // force stays 0, since this flipper has not flipped yet.
    right->blockTouch = true;
    Scripted().BeginTouch(0, {700.0f, 100.0f});
    RunFrame();
    EXPECT_FALSE(right->isPressed());
    EXPECT_EQ(MotorOf(right), Resting(right, 0.0f));

    pinball->isMobile = false;
    Scripted().PressButton("right");
    RunFrame();
    EXPECT_EQ(MotorOf(right), Resting(right, 0.0f));
    EXPECT_EQ(PlaysOf("RightFlipperUp"), 0);

    // The button is still held, so the flipper rises on the next frame without a new press.
    right->blockTouch = false;
    RunFrame();
    EXPECT_EQ(MotorOf(right), Flipping(right));
}

TEST_F(FlipperScriptTest, PausedFlipperKeepsItsMotorAndStaysSilent) {
    RunFrame();
    Scripted().BeginTouch(0, {700.0f, 100.0f});
    RunFrame();
    ASSERT_EQ(MotorOf(right), Flipping(right));
    // Taken before the pause, so that any sound made during it shows up as a difference.
    const std::size_t plays = platform::Audio::RecordedPlays().size();

    pinball->PauseGame(true);
    Scripted().EndTouch(0);
    Scripted().BeginTouch(1, {100.0f, 100.0f});
    RunSeconds(0.3f);
    // The touches have swapped sides by now, but a paused flipper does not act on them: the right
    // one still has its flipping motor and the left one its resting motor.
    EXPECT_EQ(MotorOf(right), Flipping(right));
    EXPECT_EQ(MotorOf(left), Resting(left, 0.0f));
    EXPECT_EQ(platform::Audio::RecordedPlays().size(), plays);
    EXPECT_EQ(probe->rightMoves, 1);

    pinball->PauseGame(false);
    // One frame is enough to catch up. The flippers act on the input as it is now, so the right
    // one falls and the left one rises, each with its sound.
    RunFrame();
    EXPECT_EQ(MotorOf(right), Resting(right, right->power));
    EXPECT_EQ(MotorOf(left), Flipping(left));
    EXPECT_EQ(PlaysOf("RightFlipperDown"), 2);
    EXPECT_EQ(PlaysOf("LeftFlipperUp"), 1);
    EXPECT_EQ(probe->rightMoves, 2);
}

TEST_F(FlipperScriptTest, GameOverBlocksBothFlippersUntilTheNextNewGame) {
    RunFrame();
    pinball->life = pinball->maxLife + 1;
    // This call is more than a query. No frame runs between it and the two checks below, so the
    // flippers are already blocked when it returns.
    ASSERT_TRUE(pinball->IsGameOver());
    EXPECT_TRUE(left->blockTouch);
    EXPECT_TRUE(right->blockTouch);
    Scripted().BeginTouch(0, {700.0f, 100.0f});
    RunFrame();
    EXPECT_EQ(MotorOf(right), Resting(right, 0.0f));

    // A new game lifts the block at once, and the touch held since the game over raises the
    // flipper on the next frame.
    pinball->NewGame();
    EXPECT_FALSE(left->blockTouch);
    EXPECT_FALSE(right->blockTouch);
    RunFrame();
    EXPECT_EQ(MotorOf(right), Flipping(right));
}

TEST_F(FlipperScriptTest, AnimationMirrorsTheButtonOnlyAndRunsWhilePaused) {
    platform::SceneObject& holder = runtime_.scene().CreateObject("LeftFlipperModel", table);
    auto* animator = holder.AddComponent<platform::Animator>();
    platform::AnimatorParameter pressed;
    // The name comes from the constant, while the checks below read "isPressed"; the two must stay
    // equal.
    pressed.name = FlipperAnimation::ANIMATOR_PARAM_NAME;
    animator->parameters = {pressed};
    holder.AddComponent<FlipperAnimation>()->inputKeyName = "left";

    Scripted().BeginTouch(0, {100.0f, 100.0f});
    RunFrame();
    EXPECT_FALSE(animator->GetBool("isPressed"));
    // Mobile mode is still on here, where a flipper would go by touches. The animation follows its
    // button regardless.
    Scripted().PressButton("left");
    RunFrame();
    EXPECT_TRUE(animator->GetBool("isPressed"));
    // The release comes during the pause and must still reach the animator.
    pinball->PauseGame(true);
    Scripted().ReleaseButton("left");
    RunFrame();
    EXPECT_FALSE(animator->GetBool("isPressed"));
}

// One screen size with the touches on it, in pixels with y growing upwards, and which flippers
// they should raise.
struct TouchCase {
    const char* name;
    int width;
    int height;
    std::vector<Vector2> touches;
    bool left;
    bool right;
};

class FlipperTouchTest : public FlipperScriptTest,
                         public ::testing::WithParamInterface<TouchCase> {};

// A touch has to lie strictly inside a quarter. At 800 by 600, x = 400 is on the dividing line and
// raises neither side. At 801 by 601 the halves round down to 400 and 300, so x = 400.5 belongs to
// the right, while y = 300.2 is already too high.
TEST_P(FlipperTouchTest, EachLowerQuarterRaisesItsOwnFlipper) {
    const TouchCase& c = GetParam();
    platform::Screen::SetSize(c.width, c.height);
    RunFrame();
    // The index serves as the touch id, so several touches are down at the same time.
    for (std::size_t i = 0; i < c.touches.size(); ++i) {
        Scripted().BeginTouch(static_cast<int>(i), c.touches[i]);
    }
    RunFrame();
    EXPECT_EQ(left->isPressed(), c.left);
    EXPECT_EQ(right->isPressed(), c.right);
    // A flipper that is not touched has not flipped in this test, so its resting force is still 0.
    EXPECT_EQ(MotorOf(left), c.left ? Flipping(left) : Resting(left, 0.0f));
    EXPECT_EQ(MotorOf(right), c.right ? Flipping(right) : Resting(right, 0.0f));
}

// The screen halves are whole pixels, rounded down.
INSTANTIATE_TEST_SUITE_P(
    Quarters, FlipperTouchTest,
    ::testing::Values(
        TouchCase{"LowerLeft", 800, 600, {{100.0f, 100.0f}}, true, false},
        TouchCase{"LowerRight", 800, 600, {{700.0f, 100.0f}}, false, true},
        TouchCase{"BothLowerQuarters", 800, 600, {{100.0f, 100.0f}, {700.0f, 100.0f}}, true, true},
        TouchCase{"MiddleLine", 800, 600, {{400.0f, 100.0f}}, false, false},
        TouchCase{"HalfHeightLine", 800, 600, {{100.0f, 300.0f}}, false, false},
        TouchCase{"UpperHalf", 800, 600, {{100.0f, 500.0f}, {700.0f, 500.0f}}, false, false},
        TouchCase{"OddWidthRoundsDown", 801, 601, {{400.5f, 100.0f}}, false, true},
        TouchCase{"OddHeightRoundsDown", 801, 601, {{100.0f, 300.2f}}, false, false}),
    testsupport::CaseName{});

}  // namespace
}  // namespace game::testing

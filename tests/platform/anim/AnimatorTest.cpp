/*
 * Builds small state machines in code, runs them frame by frame and compares the current state and
 * the object's pose with hand-computed values. Tests fill in parameters, states and transitions
 * first, then set parameters and run frames, in which the animator takes transitions and applies
 * the current clip. Without a usable default state the machine starts in the first one listed. A
 * frame takes at most one transition in these tests, and the frame that enters a state through a
 * transition shows its clip at time 0, so expected poses are counted from the frame after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

// A power of two, so that sums of frames are exact in floating point. With a step such as 1/60 a
// clip could end one frame early or late through rounding.
constexpr float kFrame = 1.0f / 64.0f;

AnimatorParameter Param(std::string name, AnimatorParameterType type) {
    AnimatorParameter parameter;
    parameter.name = std::move(name);
    parameter.type = type;
    return parameter;
}

// Without position keys the clip leaves the object's position alone, which suits tests that look
// only at state names. Clips do not loop unless asked to, and hold their last key at the end.
AnimatorState State(std::string name, std::vector<Vector3Key> position = {}, bool loop = false) {
    AnimatorState state;
    state.name = std::move(name);
    state.clip.position = std::move(position);
    state.clip.loop = loop;
    return state;
}

AnimatorTransition Transition(std::string from, std::string to,
                              std::vector<AnimatorCondition> conditions) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    return transition;
}

AnimatorCondition When(std::string parameter, AnimatorConditionMode mode, float threshold = 0) {
    return AnimatorCondition{std::move(parameter), mode, threshold};
}

// Gives each test a fresh application with one animated object. The members are initialised in the
// order they are declared, so app must stay above object, and object above animator, since each is
// made from the one before.
class AnimatorTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) app.RunFrame(kFrame);
    }
    float Y() const { return object.transform().localPosition().y; }

    Application app;
    SceneObject& object = app.scene().CreateObject("Lane");
    Animator* animator = object.AddComponent<Animator>();
};

// A lane that dips when the ball passes: trigger "down", a dip clip, then back to rest.
TEST_F(AnimatorTest, TriggerPlaysTheDipOnceAndReturns) {
    animator->parameters = {Param("down", AnimatorParameterType::Trigger)};
    animator->states = {
        State("Idle"),
        State("Down", {{0.0f, {0, 0, 0}}, {4 * kFrame, {0, -0.2f, 0}}, {8 * kFrame, {0, 0, 0}}})};
    // This transition has no conditions and waits for the exit time alone, so the machine leaves
    // "Down" when the clip has played through.
    AnimatorTransition back = Transition("Down", "Idle", {});
    back.hasExitTime = true;
    animator->transitions = {Transition("Idle", "Down", {When("down", AnimatorConditionMode::If)}),
                             back};
    Frames(3);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(Y(), 0.0f);

    animator->SetTrigger("down");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Down");
    EXPECT_FALSE(animator->GetTrigger("down")) << "the transition consumes the trigger";
    // The entering frame showed time 0, so four more frames reach the key at 4 frames, the lowest
    // point. The next four reach the end at 8 frames and bring the machine back to "Idle".
    Frames(4);
    EXPECT_FLOAT_EQ(Y(), -0.2f);
    Frames(4);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(Y(), 0.0f);
    Frames(20);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerSetDuringTheDipWaitsAndPlaysItAgain) {
    animator->parameters = {Param("down", AnimatorParameterType::Trigger)};
    animator->states = {State("Idle"),
                        State("Down", {{0.0f, {0, 0, 0}}, {2 * kFrame, {0, -1, 0}}})};
    AnimatorTransition back = Transition("Down", "Idle", {});
    back.hasExitTime = true;
    animator->transitions = {Transition("Idle", "Down", {When("down", AnimatorConditionMode::If)}),
                             back};
    animator->SetTrigger("down");
    Frames(1);
    animator->SetTrigger("down");
    // The dip lasts two frames, so the machine is back in "Idle" now. The second trigger is still
    // set, because no transition in "Down" uses it and the frame that returns to "Idle" does not
    // leave it again. The next frame consumes the trigger and restarts the dip.
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->GetTrigger("down"));
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Down");
    EXPECT_FALSE(animator->GetTrigger("down"));
}

// A flipper button mirrored into "isPressed", which also works while the game is paused.
TEST_F(AnimatorTest, BoolDrivesATwoStateButtonAtAnyTimeScale) {
    animator->parameters = {Param("isPressed", AnimatorParameterType::Bool)};
    animator->states = {State("Up", {{0.0f, {0, 0, 0}}}),
                        State("Pressed", {{0.0f, {0, -0.1f, 0}}})};
    animator->transitions = {
        Transition("Up", "Pressed", {When("isPressed", AnimatorConditionMode::If)}),
        Transition("Pressed", "Up", {When("isPressed", AnimatorConditionMode::IfNot)})};
    // The second round runs with scaled time stopped, where transitions must still be taken. Each
    // clip has a single key, so its pose does not depend on clip time. Each round ends in "Up",
    // which the next one needs as its start.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        animator->SetBool("isPressed", true);
        Frames(1);
        EXPECT_EQ(animator->currentState(), "Pressed");
        EXPECT_EQ(Y(), -0.1f);
        EXPECT_TRUE(animator->GetBool("isPressed"));
        Frames(5);
        EXPECT_EQ(animator->currentState(), "Pressed");
        animator->SetBool("isPressed", false);
        Frames(1);
        EXPECT_EQ(animator->currentState(), "Up");
        EXPECT_EQ(Y(), 0.0f);
    }
}

// The walker: "Grounded" (bool) and "Running" (float).
TEST_F(AnimatorTest, GroundedAndRunningPickTheState) {
    AnimatorParameter grounded = Param("Grounded", AnimatorParameterType::Bool);
    grounded.defaultBool = true;
    animator->parameters = {grounded, Param("Running", AnimatorParameterType::Float)};
    animator->states = {State("Idle"), State("Run"), State("Fall")};
    animator->transitions = {
        Transition("Any", "Fall", {When("Grounded", AnimatorConditionMode::IfNot)}),
        Transition("Fall", "Idle", {When("Grounded", AnimatorConditionMode::If)}),
        Transition("Idle", "Run",
                   {When("Grounded", AnimatorConditionMode::If),
                    When("Running", AnimatorConditionMode::Greater, 0.1f)}),
        Transition("Run", "Idle", {When("Running", AnimatorConditionMode::Less, 0.1f)})};
    struct Step {
        bool grounded;
        float running;
        const char* state;
    };
    // Each row gets one frame. Running at 0.1 stays in "Idle" because Greater excludes the
    // threshold. Losing the ground leads from "Run" to "Fall" through "Any". Landing at speed 1.0
    // takes two rows, first "Fall" to "Idle" and then "Idle" to "Run", since one frame takes one
    // transition. In the last row -0.5 is below 0.1, which ends the run.
    const Step steps[] = {
        {true, 0.0f, "Idle"}, {true, 0.1f, "Idle"},  {true, 0.5f, "Run"},
        {true, 1.0f, "Run"},  {false, 1.0f, "Fall"}, {false, 1.0f, "Fall"},
        {true, 1.0f, "Idle"}, {true, 1.0f, "Run"},   {true, -0.5f, "Idle"},
    };
    for (const Step& step : steps) {
        animator->SetBool("Grounded", step.grounded);
        animator->SetFloat("Running", step.running);
        Frames(1);
        EXPECT_EQ(animator->currentState(), step.state)
            << "grounded " << step.grounded << ", running " << step.running;
    }
}

TEST_F(AnimatorTest, IntegerConditionsCompareWithTheThreshold) {
    animator->parameters = {Param("lane", AnimatorParameterType::Int)};
    animator->states = {State("Left"), State("Middle"), State("Right")};
    animator->transitions = {
        Transition("Any", "Left", {When("lane", AnimatorConditionMode::Less, 0)}),
        Transition("Any", "Middle", {When("lane", AnimatorConditionMode::Equals, 0)}),
        Transition("Any", "Right", {When("lane", AnimatorConditionMode::Greater, 0)})};
    animator->defaultState = "Middle";
    // The transitions start from "Any", so the step from 2 to -1 goes from "Right" to "Left" in
    // one frame without passing through "Middle".
    const std::pair<int, const char*> steps[] = {
        {0, "Middle"}, {2, "Right"}, {-1, "Left"}, {0, "Middle"}};
    for (const auto& [lane, state] : steps) {
        animator->SetInteger("lane", lane);
        Frames(1);
        EXPECT_EQ(animator->currentState(), state) << "lane " << lane;
        EXPECT_EQ(animator->GetInteger("lane"), lane);
    }
}

TEST_F(AnimatorTest, ClipTimeFollowsTheUpdateMode) {
    // The clip moves x from 0 to 8 in 8 frames, one unit per frame. The four frames at scale 0 add
    // nothing, four unscaled ones give 4, and six more give 10, which wraps to 2.
    animator->states = {State("Spin", {{0.0f, {0, 0, 0}}, {8 * kFrame, {8, 0, 0}}}, /*loop=*/true)};
    Time::SetTimeScale(0.0f);
    Frames(4);
    EXPECT_EQ(object.transform().localPosition().x, 0.0f) << "normal mode stops at scale 0";
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(4);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 4.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 2.0f) << "the loop wraps";
}

TEST_F(AnimatorTest, ClipsTouchOnlyTheirPropertiesAndSpeedScalesTime) {
    object.transform().SetLocalPosition({5, 6, 7});
    AnimatorState turn = State("Turn");
    turn.clip.rotation = {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}};
    // At speed 8 a frame advances the clip by 8/64 s. Four frames give 0.5 s, half of the 90
    // degree turn. Twenty more would give 3 s, past the end of the 1 s clip, so the angle stays at
    // 90.
    turn.speed = 8.0f;
    animator->states = {turn};
    Frames(4);
    EXPECT_NEAR(object.transform().localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(object.transform().localPosition(), Vector3(5, 6, 7));
    EXPECT_EQ(object.transform().localScale(), Vector3(1.0f));
    Frames(20);
    EXPECT_NEAR(object.transform().localEulerAngles().y, 90.0f, 1e-3f) << "clamped at the end";
}

TEST_F(AnimatorTest, TransitionDurationBlendsFromThePoseItLeaves) {
    animator->parameters = {Param("go", AnimatorParameterType::Trigger)};
    animator->states = {State("A", {{0.0f, {0, 0, 0}}}), State("B", {{0.0f, {4, 0, 0}}})};
    AnimatorTransition blend = Transition("A", "B", {When("go", AnimatorConditionMode::If)});
    // The blend starts with weight 0 in the frame that takes the transition, so x is still 0
    // there. Two frames later the weight is 2/4 and x is halfway from 0 to 4, and after four
    // frames the transition is over.
    blend.duration = 4 * kFrame;
    animator->transitions = {blend};
    Frames(1);
    animator->SetTrigger("go");
    Frames(1);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(object.transform().localPosition().x, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 2.0f);
    Frames(2);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(object.transform().localPosition().x, 4.0f);
}

TEST_F(AnimatorTest, ReenablingStartsAgainInTheDefaultState) {
    animator->parameters = {Param("go", AnimatorParameterType::Trigger)};
    animator->states = {State("Rest"), State("Moved")};
    animator->transitions = {Transition("Rest", "Moved", {When("go", AnimatorConditionMode::If)})};
    animator->SetTrigger("go");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Moved");
    // No frame runs between these calls and the check, so enabling itself must reset the machine.
    // Play also takes effect at once and needs no transition to "Moved".
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(animator->currentState(), "Rest");
    animator->Play("Moved");
    EXPECT_TRUE(animator->IsInState("Moved"));
}

TEST_F(AnimatorTest, UnknownParameterWarnsOncePerName) {
    animator->parameters = {Param("isPressed", AnimatorParameterType::Bool)};
    LogCapture log;
    // The first pair uses a name that does not exist, the second an existing name of the wrong
    // type. Each pair gives one warning, and the read of the unknown name below adds none and
    // returns false. The wrongly typed trigger must not switch the Bool on.
    animator->SetBool("isPresed", true);
    animator->SetBool("isPresed", true);
    animator->SetTrigger("isPressed");
    animator->SetTrigger("isPressed");
    EXPECT_FALSE(animator->GetBool("isPresed"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Animator on \"Lane\": no parameter named \"isPresed\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Animator on \"Lane\": parameter \"isPressed\" is a Bool, not a "
                             "Trigger"));
    EXPECT_FALSE(animator->GetBool("isPressed"));
}

TEST_F(AnimatorTest, BadDataIsReportedAndThatTransitionNeverFires) {
    animator->parameters = {Param("speed", AnimatorParameterType::Float),
                            Param("on", AnimatorParameterType::Bool)};
    animator->states = {State("Idle"), State("Run")};
    // The four faults are a missing target state, a missing parameter, and two condition modes
    // that do not fit the parameter's type. The values set below, 5 and true, would satisfy a
    // lenient reading of the last two, so staying in "Idle" shows that they are ignored. The bad
    // default state brings the errors to five.
    animator->transitions = {
        Transition("Idle", "Walk", {}),
        Transition("Idle", "Run", {When("sped", AnimatorConditionMode::Greater, 1)}),
        Transition("Idle", "Run", {When("speed", AnimatorConditionMode::If)}),
        Transition("Idle", "Run", {When("on", AnimatorConditionMode::Greater, 0)})};
    animator->defaultState = "Start";
    LogCapture log;
    animator->SetFloat("speed", 5);
    animator->SetBool("on", true);
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "transition from \"Idle\" to \"Walk\": no state "
                             "named \"Walk\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no parameter named \"sped\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "condition If does not apply to the Float parameter \"speed\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "condition Greater does not apply to the Bool parameter \"on\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no state named \"Start\" for the default state"));
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST_F(AnimatorTest, ClonesCopyTheMachineAndRunOnTheirOwn) {
    animator->parameters = {Param("isPressed", AnimatorParameterType::Bool)};
    animator->states = {State("Up", {{0.0f, {0, 0, 0}}}), State("Pressed", {{0.0f, {0, -1, 0}}})};
    animator->transitions = {
        Transition("Up", "Pressed", {When("isPressed", AnimatorConditionMode::If)})};
    SceneObject& copy = app.scene().Instantiate(object);
    Animator* copied = copy.GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // Only the copy's parameter is set. If the two animators shared parameter values or the
    // current state, the original would leave "Up" as well.
    copied->SetBool("isPressed", true);
    Frames(1);
    EXPECT_EQ(copied->currentState(), "Pressed");
    EXPECT_EQ(copy.transform().localPosition().y, -1.0f);
    EXPECT_EQ(animator->currentState(), "Up");
}

}  // namespace
}  // namespace platform

/*
 * Checks which hooks a component receives, in what order and in which frame, as its object is
 * created, switched on and off, and destroyed. A Probe writes its hooks as "<object>.<hook>" into
 * one journal shared by the whole process, and the tests compare that journal, or a filtered copy,
 * with the expected lines. Tests clear the journal after setup so that the next check sees just
 * what followed. Waking, enabling and disabling take effect inside the call, while Start, updates
 * and teardown wait for a frame run through the fixture's application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "support/CaseName.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public CoreTest {};

TEST_F(LifecycleTest, ActiveObjectWakesAtCreationAndStartsBeforeItsFirstUpdate) {
    scene().CreateObject("A").AddComponent<Probe>();
    EXPECT_EQ(Journal(), (Lines{"A.Awake", "A.OnEnable"}));

    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    // 1/60 s after a 0.00667 s carry holds two steps; Start never runs again.
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedCallsAndRoutinesRunBetweenUpdateAndLateUpdate) {
    Probe& probe = *scene().CreateObject("A").AddComponent<Probe>();
    // Invoke takes the name registered in Probe::Reflect. Even a delay of zero waits for the next
    // frame.
    probe.Invoke("Ping", 0.0f);
    // The routine gets the probe as a parameter, not a capture: the lambda object dies at the end
    // of this statement, while the suspended coroutine keeps its own copy of its parameters, here
    // a reference.
    probe.StartRoutine([](Probe& self) -> Routine {
        co_await NextFrame();
        self.Note("Routine");
    }(probe));
    // A call that ran too early would lose its line here and be missing from the list below.
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.Ping", "A.Routine",
                                "A.LateUpdate"}));
}

struct StepCase {
    const char* name;
    float frameSeconds;
    float timeScale;
    int frames;
    int totalSteps;
    int fewestPerFrame;
    int mostPerFrame;
};

// CoreTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class FixedStepTest : public CoreTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, StepsFollowTheScaledAccumulator) {
    const StepCase& c = GetParam();
    Probe& probe = *scene().CreateObject("A").AddComponent<Probe>();
    // The scale is set through a static call, not on this application; CoreTest's destructor puts
    // it back to 1 for the next test.
    Time::SetTimeScale(c.timeScale);
    int total = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
        Journal().clear();
        app.RunFrame(c.frameSeconds);
        const int steps = static_cast<int>(JournalOf("A.FixedUpdate").size());
        EXPECT_GE(steps, c.fewestPerFrame) << "frame " << frame;
        EXPECT_LE(steps, c.mostPerFrame) << "frame " << frame;
        total += steps;
    }
    EXPECT_EQ(total, c.totalSteps);
    // fixedDelta is written only in FixedUpdate, so a run without steps leaves it at 0. Scaling
    // changes how often steps run, not the 0.01 s that a step sees.
    if (total > 0) {
        EXPECT_FLOAT_EQ(probe.fixedDelta, 0.01f);
    }
}

// At 60 Hz the frames take 1, 2 and 2 steps, carrying 0.0067 s, 0.0033 s and nothing, so 60 frames
// give 20 * 5 = 100. At 250 Hz five frames make 0.02 s, which is 2 steps. A 0.5 s stall would need
// 50 steps but stops at 10.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{"At60Hz", 1.0f / 60.0f, 1.0f, 60, 100, 1, 2},
                                           StepCase{"At250Hz", 0.004f, 1.0f, 100, 40, 0, 1},
                                           StepCase{"At20Hz", 0.05f, 1.0f, 4, 20, 5, 5},
                                           StepCase{"HalfSpeed", 1.0f / 60.0f, 0.5f, 60, 50, 0, 1},
                                           StepCase{"Paused", 1.0f / 60.0f, 0.0f, 30, 0, 0, 0},
                                           StepCase{"StallIsCapped", 0.5f, 1.0f, 3, 30, 10, 10}),
                         testsupport::CaseName{});

struct InactiveCase {
    const char* name;
    bool parentActive;
    bool selfActive;
};

class InactiveTest : public CoreTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(InactiveTest, InactiveObjectGetsNoCallsUntilItsFirstActivation) {
    SceneObject& parent = scene().CreateObject("P");
    parent.SetActive(GetParam().parentActive);
    SceneObject& object = scene().CreateObject("A", &parent);
    object.SetActive(GetParam().selfActive);
    // Both flags are set before the probe is added, since adding it to an active object would wake
    // it at once.
    object.AddComponent<Probe>();
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    ASSERT_FALSE(object.activeInHierarchy());

    // Whichever call makes the object active in the hierarchy wakes it, and the other one adds no
    // line. With BothOff the parent's call is not enough and the second one does it.
    parent.SetActive(true);
    object.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"A.Awake", "A.OnEnable"}));
    Journal().clear();
    Frames(1);
    EXPECT_EQ(JournalOf("A.").front(), "A.Start");
}

INSTANTIATE_TEST_SUITE_P(Flags, InactiveTest,
                         ::testing::Values(InactiveCase{"OwnFlagOff", true, false},
                                           InactiveCase{"ParentOff", false, true},
                                           InactiveCase{"BothOff", false, false}),
                         testsupport::CaseName{});

TEST_F(LifecycleTest, ReactivationEnablesAgainWithoutAwakeOrStart) {
    SceneObject& object = scene().CreateObject("A");
    object.AddComponent<Probe>();
    Frames(1);
    Journal().clear();

    object.SetActive(false);
    Frames(1);
    object.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"A.OnDisable", "A.OnEnable"}));
    Journal().clear();
    Frames(1);
    EXPECT_EQ(JournalOf("A.Update").size(), 1u);
    EXPECT_TRUE(JournalOf("A.Start").empty());
}

TEST_F(LifecycleTest, DisabledComponentGetsOnDisableAndNoFrameHooks) {
    Probe& probe = *scene().CreateObject("A").AddComponent<Probe>();
    Frames(1);
    Journal().clear();

    probe.SetEnabled(false);
    probe.SetEnabled(false);
    EXPECT_EQ(Journal(), (Lines{"A.OnDisable"}));
    Frames(2);
    EXPECT_EQ(Journal(), (Lines{"A.OnDisable"}));

    probe.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(JournalOf("A.OnEnable").size(), 1u);
    EXPECT_EQ(JournalOf("A.Update").size(), 1u);
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    Probe& probe = *scene().CreateObject("A").AddComponent<Probe>();
    probe.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(JournalOf("A.Start").empty());
    probe.SetEnabled(true);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal().front(), "A.Start");
}

TEST_F(LifecycleTest, DestroyRunsOnDisableAndOnDestroyAtTheEndOfTheFrame) {
    SceneObject& object = scene().CreateObject("A");
    object.AddComponent<Probe>();
    // B is a child of A, so destroying A takes it along.
    scene().CreateObject("B", &object).AddComponent<Probe>();
    Frames(1);
    Journal().clear();

    scene().Destroy(object);
    EXPECT_TRUE(Journal().empty());
    Frames(1);
    // The frame still runs for it; both objects get their teardown once, after LateUpdate.
    EXPECT_EQ(JournalOf("A."), (Lines{"A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate",
                                      "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(JournalOf("B.OnDisable").size(), 1u);
    EXPECT_EQ(JournalOf("B.OnDestroy").size(), 1u);
    Journal().clear();
    Frames(1);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject& object = scene().CreateObject("A");
    Probe& doomed = *object.AddComponent<Probe>();
    // Both probes write under the name A, so one OnDestroy and later one Update show that exactly
    // one of them went.
    object.AddComponent<Probe>();
    Frames(1);
    Journal().clear();

    scene().Destroy(doomed);
    Frames(1);
    EXPECT_EQ(JournalOf("A.OnDestroy").size(), 1u);
    EXPECT_EQ(object.componentCount(), 1u);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(JournalOf("A.Update").size(), 1u);
}

TEST_F(LifecycleTest, NeverActivatedObjectIsDestroyedWithoutHooks) {
    SceneObject& object = scene().CreateObject("A");
    object.SetActive(false);
    object.AddComponent<Probe>();
    // Without an Awake there is no OnDestroy either.
    scene().Destroy(object);
    Frames(1);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(scene().Find("A"), nullptr);
}

// Makes a new object with a probe in each of its first frames.
class Spawner : public Component {
public:
    static constexpr std::string_view kTypeName = "Spawner";
    void Update() override {
        // Adds S0 to S39, one per Update, then stops.
        if (spawned < 40) {
            scene().CreateObject(Numbered("S", spawned++)).AddComponent<Probe>();
        }
    }
    int spawned = 0;
};

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    scene().CreateObject("Spawner").AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(JournalOf("S0."), (Lines{"S0.Awake", "S0.OnEnable"}));
    Journal().clear();
    Frames(1);
    EXPECT_EQ(JournalOf("S0."), (Lines{"S0.Start", "S0.FixedUpdate", "S0.FixedUpdate", "S0.Update",
                                       "S0.LateUpdate"}));
    // Many additions while the hook lists are being walked.
    Frames(40);
    // S39 is made in frame 40 and starts in frame 41; 42 frames have run by now.
    EXPECT_EQ(JournalOf("S39.Start").size(), 1u);
}

TEST_F(LifecycleTest, PauseAndFocusReachEnabledComponentsOfActiveObjects) {
    scene().CreateObject("A").AddComponent<Probe>();
    scene().CreateObject("B").AddComponent<Probe>()->SetEnabled(false);
    SceneObject& hidden = scene().CreateObject("C");
    hidden.AddComponent<Probe>();
    hidden.SetActive(false);
    Journal().clear();

    app.NotifyPause(true);
    app.NotifyFocus(false);
    EXPECT_EQ(Journal(), (Lines{"A.Pause", "A.Blur"}));
}

}  // namespace
}  // namespace platform::test

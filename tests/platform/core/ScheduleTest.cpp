/*
 * Drives the scheduler through a fixed frame step and checks when delayed calls and coroutine
 * routines run, and what ends them. Timer supplies both kinds of work: operations looked up by the
 * names given in Reflect, and routines that suspend on NextFrame or WaitSeconds. Tests start work
 * through the component, advance the clock with Frames, then read Timer's counters, the shared
 * Journal or the scheduler's own totals. A Sentinel held inside a routine shows when its coroutine
 * frame is freed, so the flag it points to must outlive that routine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "support/CaseName.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

// Sets a flag when the routine frame that holds it is destroyed.
struct Sentinel {
    bool* destroyed;
    // Runs on normal completion as well as when a suspended coroutine is destroyed, since both end
    // the lifetime of the frame's locals.
    ~Sentinel() { *destroyed = true; }
};

class Timer : public Component {
public:
    static constexpr std::string_view kTypeName = "Timer";
    // Invoke, InvokeRepeating and CancelInvoke take these strings, so a name changed here must
    // change in the tests too.
    static void Reflect(TypeBuilder<Timer>& t) {
        t.Operation("Tick", &Timer::Tick)
            .Operation("Tock", &Timer::Tock)
            .Operation("Early", &Timer::Early)
            .Operation("Late", &Timer::Late)
            .Operation("OnlyWithArgument", &Timer::OnlyWithArgument)
            .Operation("Again", &Timer::Again);
    }

    void Tick() {
        ++ticks;
        // With stopAfter at 0 the timer never cancels itself. Otherwise the cancel happens while
        // the scheduler is still inside this very call.
        if (stopAfter > 0 && ticks == stopAfter) CancelInvoke("Tick");
    }
    void Tock() { ++tocks; }
    void Early() { Journal().push_back("Early"); }
    void Late() { Journal().push_back("Late"); }
    void OnlyWithArgument(int) {}
    void Again() {
        ++agains;
        // Reschedules itself with no delay from inside the running call, which would loop forever
        // within one frame if new calls were picked up at once.
        Invoke("Again", 0.0f);
    }

    // Counts frames until stopped.
    Routine Count(bool* destroyed) {
        // The loop below has no exit, so the flag can turn true only when the routine is stopped
        // from outside.
        Sentinel sentinel{destroyed};
        while (true) {
            // The first step happens before any wait. Started between frames, the count is
            // therefore one ahead: after 2 frames it is 3.
            ++steps;
            co_await NextFrame();
        }
    }
    Routine WaitThenMark(float seconds) {
        marks.push_back("before");
        co_await WaitSeconds(seconds);
        marks.push_back("after");
    }

    int ticks = 0;
    int tocks = 0;
    int stopAfter = 0;
    int agains = 0;
    int steps = 0;
    std::vector<std::string> marks;
};

// Frames of 0.1 s keep due times away from frame boundaries.
constexpr float kFrame = 0.1f;

class ScheduleTest : public CoreTest {
protected:
    // Hands back a reference into the scene, so it must not be used once the component or its
    // object has been destroyed.
    Timer& MakeTimer(const std::string& name = "T") {
        return *scene().CreateObject(name).AddComponent<Timer>();
    }
};

TEST_F(ScheduleTest, InvokeFiresOnceAfterItsDelay) {
    Timer& timer = MakeTimer();
    timer.Invoke("Tick", 0.25f);
    // Two frames bring the clock to 0.2, short of 0.25. The third reaches 0.3 and fires the call.
    Frames(2, kFrame);
    EXPECT_EQ(timer.ticks, 0);
    EXPECT_TRUE(timer.IsInvoking("Tick"));
    Frames(1, kFrame);
    EXPECT_EQ(timer.ticks, 1);
    EXPECT_FALSE(timer.IsInvoking("Tick"));
    Frames(5, kFrame);
    EXPECT_EQ(timer.ticks, 1);
}

TEST_F(ScheduleTest, InvokeFreezesAtTimeScaleZeroAndResumes) {
    Timer& timer = MakeTimer();
    timer.Invoke("Tick", 0.25f);
    Frames(2, kFrame);
    // The clock stops at 0.2, so twenty more frames add no scaled time. One frame at normal scale
    // then reaches 0.3 and passes the due time of 0.25.
    Time::SetTimeScale(0.0f);
    Frames(20, kFrame);
    EXPECT_EQ(timer.ticks, 0);
    Time::SetTimeScale(1.0f);
    Frames(1, kFrame);
    EXPECT_EQ(timer.ticks, 1);
}

TEST_F(ScheduleTest, InvokeRepeatingFiresAtItsPeriod) {
    Timer& timer = MakeTimer();
    timer.InvokeRepeating("Tick", 0.15f, 0.2f);
    std::vector<int> seen;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1, kFrame);
        seen.push_back(timer.ticks);
    }
    // Calls fall due at 0.15, 0.35, 0.55, 0.75 and 0.95. Frames end at 0.1, 0.2 and so on, so the
    // count rises on every second frame.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5}));
}

TEST_F(ScheduleTest, SchedulesOfOneNameRunSideBySideAndCancelTogether) {
    Timer& timer = MakeTimer();
    timer.Invoke("Tick", 0.15f);
    timer.Invoke("Tick", 0.25f);
    Frames(3, kFrame);
    EXPECT_EQ(timer.ticks, 2);

    // The clock stands at 0.3, so each repeat is due at 0.35 and 0.45. Two Tick repeats firing
    // twice add 4 to the earlier 2, giving 6.
    timer.InvokeRepeating("Tick", 0.05f, 0.1f);
    timer.InvokeRepeating("Tick", 0.05f, 0.1f);
    timer.InvokeRepeating("Tock", 0.05f, 0.1f);
    Frames(2, kFrame);
    EXPECT_EQ(timer.ticks, 6);

    timer.CancelInvoke("Tick");
    EXPECT_FALSE(timer.IsInvoking("Tick"));
    EXPECT_TRUE(timer.IsInvoking("Tock"));
    // Tock had fired twice before the cancel and goes on at 0.55, 0.65 and 0.75, which makes 5,
    // while Tick stays at 6.
    Frames(3, kFrame);
    EXPECT_EQ(timer.ticks, 6);
    EXPECT_EQ(timer.tocks, 5);

    // Without a name, the cancel covers whatever the component still has scheduled, here the Tock
    // repeat.
    timer.CancelInvoke();
    EXPECT_FALSE(timer.IsInvoking("Tock"));
    Frames(1, kFrame);
    EXPECT_EQ(timer.tocks, 5);
}

TEST_F(ScheduleTest, RepeatingCallCanCancelItself) {
    Timer& timer = MakeTimer();
    timer.stopAfter = 3;
    timer.InvokeRepeating("Tick", 0.05f, 0.1f);
    Frames(10, kFrame);
    // The third call cancels the repeat that is running it, so it must not be queued again after
    // it returns.
    EXPECT_EQ(timer.ticks, 3);
}

TEST_F(ScheduleTest, CallScheduledFromADelayedCallWaitsForTheNextFrame) {
    Timer& timer = MakeTimer();
    timer.Invoke("Again", 0.0f);
    Frames(3, kFrame);
    // One call per frame: each Again queues its successor for the following frame, even though the
    // delay is zero.
    EXPECT_EQ(timer.agains, 3);
}

TEST_F(ScheduleTest, ManyCancelledSchedulesLeaveTheOthersOnTime) {
    std::vector<Timer*> timers;
    for (int i = 0; i < 20; ++i) timers.push_back(&MakeTimer(Numbered("T", i)));
    // Enough cancelled at once that the schedule is rebuilt without them.
    for (int round = 0; round < 10; ++round) {
        for (Timer* timer : timers) {
            // Rounds fall due at 0.05, 0.15 up to 0.95, one per frame. With 20 timers that makes
            // 200 Tick and 100 Tock calls.
            timer->Invoke("Tick", 0.05f + 0.1f * static_cast<float>(round));
            if (round < 5) timer->Invoke("Tock", 0.05f + 0.1f * static_cast<float>(round));
        }
    }
    for (int frame = 0; frame < 10; ++frame) {
        // Three rounds have fired by now, leaving 140 Tick and 40 Tock calls. The cancel drops the
        // 140, and the 40 must still run in frames 3 and 4.
        if (frame == 3) {
            for (Timer* timer : timers) timer->CancelInvoke("Tick");
        }
        Frames(1, kFrame);
        for (Timer* timer : timers) {
            ASSERT_EQ(timer->tocks, std::min(frame + 1, 5)) << "frame " << frame;
            ASSERT_EQ(timer->ticks, std::min(frame + 1, 3)) << "frame " << frame;
        }
    }
    // Cancelled calls must not linger in the total either, not just the ones that have fired.
    EXPECT_EQ(scene().scheduler().pendingCalls(), 0u);
}

TEST_F(ScheduleTest, CallsDueInOneFrameRunInDueOrderThenScheduleOrder) {
    Timer& timer = MakeTimer();
    timer.Invoke("Late", 0.29f);
    timer.Invoke("Early", 0.21f);
    timer.Invoke("Late", 0.25f);
    timer.Invoke("Early", 0.25f);
    Frames(3, kFrame);
    // All four fall due in the third frame and run as 0.21, 0.25, 0.25, 0.29. The tie at 0.25 goes
    // to Late because it was scheduled first.
    EXPECT_EQ(Journal(), (Lines{"Early", "Late", "Early", "Late"}));
}

TEST_F(ScheduleTest, DelayedCallsFireOnDisabledComponentsAndInactiveObjects) {
    Timer& disabled = MakeTimer("Disabled");
    disabled.SetEnabled(false);
    Timer& hidden = MakeTimer("Hidden");
    hidden.object().SetActive(false);
    // Both calls are scheduled after the component is disabled or its object made inactive, so
    // neither state blocks scheduling or firing.
    disabled.Invoke("Tick", 0.05f);
    hidden.Invoke("Tick", 0.05f);
    Frames(1, kFrame);
    EXPECT_EQ(disabled.ticks, 1);
    EXPECT_EQ(hidden.ticks, 1);
}

TEST_F(ScheduleTest, DelayedCallsEndWithTheirComponent) {
    Timer& timer = MakeTimer();
    // The Ref can be tested after the destroy, when the plain reference `timer` may no longer be
    // touched.
    const Ref<Timer> ref(&timer);
    timer.InvokeRepeating("Tick", 0.05f, 0.1f);
    scene().Destroy(timer);
    Frames(3, kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene().scheduler().pendingCalls(), 0u);
}

TEST_F(ScheduleTest, UnknownOrArgumentOnlyOperationIsRejected) {
    Timer& timer = MakeTimer();
    LogCapture log;
    timer.Invoke("Nope", 0.1f);
    // The operation exists but needs an int, and scheduling by name has no argument to give it. It
    // is refused when scheduled, before a frame runs.
    timer.InvokeRepeating("OnlyWithArgument", 0.1f, 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Nope\": Timer on \"T\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"OnlyWithArgument\": Timer on \"T\""));
    EXPECT_FALSE(timer.IsInvoking("OnlyWithArgument"));
}

TEST_F(ScheduleTest, WaitSecondsRunsInScaledTime) {
    Timer& timer = MakeTimer();
    timer.StartRoutine(timer.WaitThenMark(0.25f));
    // StartRoutine runs the body up to its first wait before returning, so the first mark is there
    // with no frame run.
    EXPECT_EQ(timer.marks, (Lines{"before"}));
    Frames(1, kFrame);
    Time::SetTimeScale(0.0f);
    Frames(20, kFrame);
    EXPECT_EQ(timer.marks, (Lines{"before"}));
    Time::SetTimeScale(1.0f);
    // Scaled time is 0.1 before the freeze and 0.2 after this frame, still short of 0.25. The next
    // frame reaches 0.3 and resumes the routine.
    Frames(1, kFrame);
    EXPECT_EQ(timer.marks, (Lines{"before"}));
    Frames(1, kFrame);
    EXPECT_EQ(timer.marks, (Lines{"before", "after"}));
    EXPECT_EQ(scene().scheduler().runningRoutines(), 0u);
}

// Starts its counting routine from its first Update.
class Stepper : public Timer {
public:
    static constexpr std::string_view kTypeName = "Stepper";
    void Update() override {
        if (!started) StartRoutine(Count(&destroyed));
        started = true;
    }
    bool started = false;
    bool destroyed = false;
};

TEST_F(ScheduleTest, NextFrameResumesOncePerFrameFromTheFollowingFrame) {
    Stepper& stepper = *scene().CreateObject("S").AddComponent<Stepper>();
    Frames(1);
    // Count takes its first step inside Update and is not resumed again in that same frame, so
    // here steps equals the number of frames run.
    EXPECT_EQ(stepper.steps, 1);
    Frames(1);
    EXPECT_EQ(stepper.steps, 2);
    Frames(3);
    EXPECT_EQ(stepper.steps, 5);
}

// A new way to stop needs a branch in the switch of the test below and a row in its list of
// values.
enum class Stop { Deactivate, DestroyComponent, DestroyObject, DestroyParent, StopAll };

struct StopCase {
    const char* name;
    Stop how;
};

class RoutineStopTest : public ScheduleTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, RoutineStopsAndItsFrameIsFreed) {
    SceneObject& parent = scene().CreateObject("P");
    Timer& timer = *scene().CreateObject("T", &parent).AddComponent<Timer>();
    bool destroyed = false;
    timer.StartRoutine(timer.Count(&destroyed));
    Frames(2);
    // One step from StartRoutine and one from each of the two frames. The check proves the routine
    // was alive before it is stopped.
    ASSERT_EQ(timer.steps, 3);
    switch (GetParam().how) {
        case Stop::Deactivate:
            timer.object().SetActive(false);
            break;
        case Stop::DestroyComponent:
            scene().Destroy(timer);
            break;
        case Stop::DestroyObject:
            scene().Destroy(timer.object());
            break;
        case Stop::DestroyParent:
            scene().Destroy(parent);
            break;
        case Stop::StopAll:
            timer.StopAllRoutines();
            break;
    }
    Frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene().scheduler().runningRoutines(), 0u);
    // Only this case may touch `timer` again: three of the others have destroyed it. Reactivating
    // the object must not revive the routine, so steps stays at 3.
    if (GetParam().how == Stop::Deactivate) {
        timer.object().SetActive(true);
        Frames(2);
        EXPECT_EQ(timer.steps, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineStopTest,
                         ::testing::Values(StopCase{"Deactivate", Stop::Deactivate},
                                           StopCase{"DestroyComponent", Stop::DestroyComponent},
                                           StopCase{"DestroyObject", Stop::DestroyObject},
                                           StopCase{"DestroyParent", Stop::DestroyParent},
                                           StopCase{"StopAll", Stop::StopAll}),
                         testsupport::CaseName{});

TEST_F(ScheduleTest, DisablingTheComponentKeepsItsRoutines) {
    Timer& timer = MakeTimer();
    bool destroyed = false;
    timer.StartRoutine(timer.Count(&destroyed));
    // Unlike deactivating the object, disabling the component leaves the routine running: one step
    // at the start and two more in the frames below.
    timer.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(timer.steps, 3);
    EXPECT_FALSE(destroyed);
    timer.StopAllRoutines();
    // No frame runs in between, so StopAllRoutines must free a suspended routine before it
    // returns.
    EXPECT_TRUE(destroyed);
}

Routine DeactivateOwnObject(Component& owner, int& after, bool* destroyed, bool atOnce) {
    Sentinel sentinel{destroyed};
    if (!atOnce) co_await NextFrame();
    // Stops the routine that is executing this line. The body still runs on to its next wait, so
    // `after` reaches 1, and the second increment is never reached.
    owner.object().SetActive(false);
    ++after;
    co_await NextFrame();
    ++after;
}

TEST_F(ScheduleTest, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    // With atOnce set, the deactivation happens inside StartRoutine itself, before the routine has
    // ever been suspended.
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "in its first run" : "when resumed");
        Timer& timer = MakeTimer();
        int after = 0;
        bool destroyed = false;
        timer.StartRoutine(DeactivateOwnObject(timer, after, &destroyed, atOnce));
        Frames(3);
        EXPECT_EQ(after, 1);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(timer.object().activeSelf());
        EXPECT_EQ(scene().scheduler().runningRoutines(), 0u);
    }
}

Routine StopOther(Component& other) {
    // Runs within the StartRoutine call that launches this routine, so the caller's own routine is
    // stopped while it is still executing.
    other.StopAllRoutines();
    co_await NextFrame();
}

TEST_F(ScheduleTest, RoutineStoppedByARoutineItStartedEndsCleanly) {
    Timer& first = MakeTimer("First");
    Timer& second = MakeTimer("Second");
    int resumed = 0;
    bool destroyed = false;
    // `second` stops every routine of `first` from inside the routine `first` started on it.
    first.StartRoutine([](Timer& self, Timer& other, int& count, bool* gone) -> Routine {
        // Everything arrives as a parameter because those are stored in the coroutine frame,
        // whereas captures would live in a temporary lambda that is gone when the routine resumes.
        Sentinel sentinel{gone};
        co_await NextFrame();
        other.StartRoutine(StopOther(self));
        // Still reached although `self` has just had its routines stopped. The stop takes hold at
        // the wait below, so the count ends at 1.
        ++count;
        co_await NextFrame();
        ++count;
    }(first, second, resumed, &destroyed));
    Frames(3);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene().scheduler().runningRoutines(), 0u);
}

}  // namespace
}  // namespace platform::test

/*
 * Drives tweens through whole application frames and checks what arrives: callback values and
 * their order, completions, and the resulting transforms. Most tests start a tween on the
 * fixture's panel, advance a counted number of frames and then read the call list kept by
 * TweenProbe. Two clocks matter throughout, since Time::SetTimeScale slows or stops scaled time
 * while realTime tweens keep running. Later parts cover tweens started from callbacks, rejected
 * timing, a missing service, and a table of position, scale and rotation cases in To, By and From
 * mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"
#include "support/CaseName.h"
#include "support/VectorExpect.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so progress sums are exact

// Records the tween callbacks it receives.
class TweenProbe : public Component {
public:
    static constexpr std::string_view kTypeName = "TweenProbe";
    // Tweens find callbacks by these registered names, not by the C++ method names. Fade_complete
    // is the update name plus "_complete", which a value tween calls when no onComplete is given.
    static void Reflect(TypeBuilder<TweenProbe>& t) {
        t.Operation("Fade", &TweenProbe::Fade)
            .Operation("Fade_complete", &TweenProbe::FadeComplete)
            .Operation("Done", &TweenProbe::Done)
            .Operation("Moved", &TweenProbe::Moved);
    }

    struct Call {
        std::string name;
        float value;
    };
    // All callbacks share one list in order of arrival, so tests can check the order between
    // updates and completions as well as the counts.
    std::vector<Call> calls;

    void Fade(float value) { calls.push_back({"Fade", value}); }
    void FadeComplete() { calls.push_back({"Fade_complete", 0.0f}); }
    void Done() { calls.push_back({"Done", 0.0f}); }
    void Moved() { calls.push_back({"Moved", 0.0f}); }

    int Count(const std::string& name) const {
        int count = 0;
        for (const Call& call : calls) count += call.name == name ? 1 : 0;
        return count;
    }
    // Keeps only the Fade entries, because the other callbacks are stored with a placeholder value
    // of 0 that would look like a real update.
    std::vector<float> Values() const {
        std::vector<float> values;
        for (const Call& call : calls) {
            if (call.name == "Fade") values.push_back(call.value);
        }
        return values;
    }
};

class TweenTest : public ::testing::Test {
protected:
    // The delta is real time; the time scale in force decides how much scaled time each frame
    // brings.
    void Frames(int count, float realDelta = kFrame) {
        for (int i = 0; i < count; ++i) app.RunFrame(realDelta);
    }

    Application app;
    TweenService& service = app.AddService<TweenService>();
    SceneObject& panel = app.scene().CreateObject("Panel");
    TweenProbe* probe = panel.AddComponent<TweenProbe>();
};

TEST_F(TweenTest, RealTimeTweenRunsToTheEndWhileTheTimeScaleIsZero) {
    Time::SetTimeScale(0.0f);
    const TweenId id = Tween::Value(
        panel,
        {.from = 255.0f, .to = 0.0f, .duration = 0.25f, .realTime = true, .onUpdate = "Fade"});
    Frames(15);
    EXPECT_TRUE(Tween::IsRunning(id));
    EXPECT_EQ(probe->Count("Fade_complete"), 0);
    Frames(1);  // 16 frames of 1/64 s make 0.25 s
    EXPECT_FALSE(Tween::IsRunning(id));
    EXPECT_FALSE(Tween::IsTweening(panel));
    ASSERT_EQ(probe->Count("Fade"), 16);
    // One frame is 1/16 of the duration, so the first value is 255 - 15.9375 = 239.0625. The start
    // value itself is not sent when there is no delay.
    EXPECT_EQ(probe->Values().front(), 255.0f - 255.0f / 16.0f);
    EXPECT_EQ(probe->Values().back(), 0.0f);
    EXPECT_EQ(probe->Count("Fade_complete"), 1);
}

TEST_F(TweenTest, ScaledTweenStandsStillWhileTheTimeScaleIsZero) {
    Time::SetTimeScale(0.0f);
    Tween::Value(panel, {.from = 2.0f, .to = 4.0f, .duration = 0.1f, .onUpdate = "Fade"});
    Frames(30);
    EXPECT_EQ(probe->Count("Fade_complete"), 0);
    // Updates may still arrive while time stands still, so their number is left open, but each
    // must carry the start value.
    for (float value : probe->Values()) EXPECT_EQ(value, 2.0f);
    Time::SetTimeScale(1.0f);
    // 0.1 s takes 6.4 frames of 1/64 s, so the seventh frame is the one that completes the tween.
    Frames(7);
    EXPECT_EQ(probe->Count("Fade_complete"), 1);
}

TEST_F(TweenTest, DelayCountsScaledTimeEvenForARealTimeTween) {
    Time::SetTimeScale(0.0f);
    Tween::Value(panel, {.from = 0.0f,
                         .to = 1.0f,
                         .duration = 0.125f,
                         .delay = 0.0625f,
                         .realTime = true,
                         .onUpdate = "Fade"});
    // 100 frames are far more real time than delay and duration together, so a delay counted in
    // real time would have ended long ago.
    Frames(100);
    EXPECT_TRUE(probe->calls.empty()) << "nothing is called during the delay";
    EXPECT_TRUE(Tween::IsTweening(panel));

    Time::SetTimeScale(1.0f);
    // The delay of 0.0625 s is four frames at scale 1, so three frames are still inside it.
    Frames(3);
    EXPECT_TRUE(probe->calls.empty());
    Frames(1);  // the delay ends exactly at the end of this frame: the start value is sent
    EXPECT_EQ(probe->Values(), std::vector<float>{0.0f});
    // The duration of 0.125 s is eight frames, counted from the end of the delay.
    Frames(8);
    EXPECT_EQ(probe->Values().back(), 1.0f);
    EXPECT_EQ(probe->Count("Fade_complete"), 1);
}

TEST_F(TweenTest, DelayEndingInsideAFrameStartsWithTheRestOfThatFrame) {
    Time::SetTimeScale(0.5f);
    // At scale 0.5 a frame brings 1/128 s of scaled time and the delay uses 1/256 s of it. The
    // remaining half of the frame is applied to the 1/64 s of real time, which gives 1/128 s of
    // progress.
    Tween::Value(panel, {.from = 0.0f,
                         .to = 1.0f,
                         .duration = 1.0f,
                         .delay = kFrame * 0.25f,
                         .realTime = true,
                         .onUpdate = "Fade"});
    Frames(1);  // half of the frame's scaled time was delay, so half its real time runs
    ASSERT_EQ(probe->Values().size(), 1u);
    EXPECT_FLOAT_EQ(probe->Values()[0], kFrame * 0.5f);
}

TEST_F(TweenTest, CompletionArrivesOnceRightAfterTheExactEndValue) {
    Tween::Value(panel, {.from = 0.1f,
                         .to = 0.7f,
                         .duration = 0.3f,
                         .easing = EaseType::easeInOutSine,
                         .onUpdate = "Fade"});
    // The tween needs 20 frames; the other 20 would expose a repeated completion or a late update.
    Frames(40);
    ASSERT_GE(probe->calls.size(), 2u);
    const auto& last = probe->calls.back();
    const auto& beforeLast = probe->calls[probe->calls.size() - 2];
    EXPECT_EQ(last.name, "Fade_complete");
    EXPECT_EQ(beforeLast.name, "Fade");
    // Compared exactly, since interpolating from 0.1 to 0.7 in floats may miss the end by a
    // rounding step. The last update has to deliver the requested end value itself.
    EXPECT_EQ(beforeLast.value, 0.7f);
    EXPECT_EQ(probe->Count("Fade_complete"), 1);
    // This holds because easeInOutSine stays between 0 and 1; a curve that overshoots, such as
    // easeOutBack, would leave the range.
    for (float value : probe->Values()) {
        EXPECT_GE(value, 0.1f);
        EXPECT_LE(value, 0.7f);
    }
}

TEST_F(TweenTest, NamedCompletionReplacesTheDefaultOne) {
    // A zero duration still takes one frame to run: it sends the end value, 1 by default, and then
    // completes.
    Tween::Value(panel, {.duration = 0.0f, .onUpdate = "Fade", .onComplete = "Done"});
    Frames(1);
    ASSERT_EQ(probe->calls.size(), 2u);
    EXPECT_EQ(probe->calls[0].name, "Fade");
    EXPECT_EQ(probe->calls[0].value, 1.0f);
    EXPECT_EQ(probe->calls[1].name, "Done");
}

TEST_F(TweenTest, PingPongAndLoopLegsEndExactlyAndCompleteEachTime) {
    struct Case {
        LoopType loop;
        std::vector<float> values;
    };
    // Both kinds finish a leg in frames 4 and 8. PingPong walks back from 1 to 0, while Loop jumps
    // to the start without sending 0, so frame 5 already reports 0.25. The ninth value shows that
    // a third leg has begun.
    const Case cases[] = {
        {LoopType::PingPong, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}},
        {LoopType::Loop, {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        // The probe is shared by both cases, so calls left over from the first would be counted in
        // the second.
        probe->calls.clear();
        const TweenId id = Tween::Value(
            panel,
            {.from = 0.0f, .to = 1.0f, .duration = 4 * kFrame, .onUpdate = "Fade", .loop = c.loop});
        Frames(9);
        EXPECT_EQ(probe->Values(), c.values);
        EXPECT_EQ(probe->Count("Fade_complete"), 2);
        EXPECT_TRUE(Tween::IsRunning(id));
        // A looping tween does not end by itself; left running, it would add its values to the
        // next case.
        Tween::Stop(id);
        Frames(2);
        EXPECT_EQ(probe->Values().size(), c.values.size());
    }
}

TEST_F(TweenTest, StopEndsWithoutCompletion) {
    Tween::Value(panel, {.duration = 1.0f, .onUpdate = "Fade"});
    Tween::MoveBy(panel, {.value = {1, 0, 0}, .duration = 1.0f, .onUpdate = "Moved"});
    Frames(3);
    EXPECT_TRUE(Tween::IsTweening(panel));
    // Stopping by object ends all of its tweens, here the value tween and the move, and takes
    // effect at once rather than in the next frame.
    Tween::Stop(panel);
    EXPECT_FALSE(Tween::IsTweening(panel));
    const std::size_t before = probe->calls.size();
    // 100 frames go well past the duration of 64 frames, so a completion that was merely postponed
    // would show up.
    Frames(100);
    EXPECT_EQ(probe->calls.size(), before);
    EXPECT_EQ(service.runningCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedObjectEndsSilently) {
    SceneObject& doomed = app.scene().CreateObject("Doomed");
    doomed.AddComponent<TweenProbe>();
    const TweenId id = Tween::MoveTo(doomed, {.value = Vector3(1.0f), .onUpdate = "Moved"});
    Frames(2);
    app.scene().Destroy(doomed);
    // Capturing starts after the destruction, so only what the service logs when it meets the dead
    // object is checked.
    LogCapture log;
    Frames(3);
    EXPECT_FALSE(Tween::IsRunning(id));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TweenTest, TweenOfAnInactiveObjectHoldsUntilItIsActiveAgain) {
    Tween::Value(panel, {.duration = 8 * kFrame, .onUpdate = "Fade"});
    Frames(2);
    panel.SetActive(false);
    // 20 frames would finish the eight-frame tween if it kept running. It stands at 2/8 instead,
    // and the next active frame continues with 3/8 = 0.375.
    Frames(20);
    panel.SetActive(true);
    Frames(1);
    EXPECT_EQ(probe->Values(), (std::vector<float>{0.125f, 0.25f, 0.375f}));
}

TEST_F(TweenTest, CallbacksGoToEveryComponentOrToTheGivenTarget) {
    TweenProbe* second = panel.AddComponent<TweenProbe>();
    SceneObject& listener = app.scene().CreateObject("Listener");
    TweenProbe* remote = listener.AddComponent<TweenProbe>();
    Tween::Value(panel, {.duration = 0.0f, .onUpdate = "Fade"});
    // This tween has no onUpdate and sends its completion to another object, so the panel's probes
    // must not receive Done although the panel is the one being tweened.
    Tween::Value(panel, {.duration = 0.0f, .onComplete = "Done", .callbackTarget = &listener});
    Frames(1);
    EXPECT_EQ(probe->Count("Fade"), 1);
    EXPECT_EQ(second->Count("Fade_complete"), 1);
    EXPECT_EQ(probe->Count("Done"), 0);
    EXPECT_EQ(remote->Count("Done"), 1);
}

// A tween started from a completion begins in the next frame, as the pause blink does.
class Blinker : public Component {
public:
    static constexpr std::string_view kTypeName = "Blinker";
    static void Reflect(TypeBuilder<Blinker>& t) {
        t.Operation("Blink", &Blinker::Blink).Operation("Blink_complete", &Blinker::Next);
    }
    void Start() override { Next(); }
    void Blink(float value) { values.push_back(value); }
    // Runs once from Start and again after each completion. The parity of halves sets the
    // direction: even goes from 0 to 1, odd from 1 to 0.
    void Next() {
        Tween::Value(object(), {.from = halves % 2 ? 1.0f : 0.0f,
                                .to = halves % 2 ? 0.0f : 1.0f,
                                .duration = 2 * kFrame,
                                .realTime = true,
                                .onUpdate = "Blink"});
        ++halves;
    }
    std::vector<float> values;
    int halves = 0;
};

TEST_F(TweenTest, TweenStartedFromACompletionRunsFromTheNextFrame) {
    Blinker* blinker = app.scene().CreateObject("Blink").AddComponent<Blinker>();
    Time::SetTimeScale(0.0f);
    Frames(6);
    // Each half takes two frames, and a new one adds no value in the frame that created it;
    // otherwise more than six values would arrive in six frames.
    EXPECT_EQ(blinker->values, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}));
    // One half was started by Start and three by the completions in frames 2, 4 and 6. The fourth
    // has not run yet.
    EXPECT_EQ(blinker->halves, 4);
}

TEST_F(TweenTest, BadTimingIsReportedAndRunsAsZero) {
    LogCapture log;
    Tween::Value(panel, {.duration = -1.0f, .onUpdate = "Fade"});
    // A loop of zero length could complete without end inside one frame, so the request is
    // reported and runs as a single pass.
    Tween::Value(panel, {.duration = 0.0f, .onUpdate = "Fade", .loop = LoopType::PingPong});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween on \"Panel\": duration must be 0 or more"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween on \"Panel\": a looping tween needs"));
    Frames(1);
    // Both requests still run after the error and complete in the first frame, so code waiting for
    // a completion is not left hanging.
    EXPECT_EQ(probe->Count("Fade_complete"), 2);
    EXPECT_FALSE(Tween::IsTweening(panel));
}

TEST(TweenWithoutServiceTest, RequestLogsAnErrorAndStartsNothing) {
    Application bare;
    SceneObject& lonely = bare.scene().CreateObject("Lonely");
    LogCapture log;
    // The returned id converts to false when nothing was started, which lets a caller test the
    // result directly.
    EXPECT_FALSE(Tween::Value(lonely, {}));
    EXPECT_FALSE(Tween::ScaleTo(lonely, {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "\"Lonely\" not started: the application has no "
                             "TweenService"));
    EXPECT_FALSE(Tween::IsTweening(lonely));
}

// One row of the table below. The meaning of value depends on mode, while middle and end are the
// local readings expected after four and eight frames.
struct TransformCase {
    const char* name;
    TweenProperty property;
    TweenMode mode;
    Vector3 start;
    Vector3 value;
    Vector3 middle;
    Vector3 end;
};

class TransformTweenTest : public TweenTest, public ::testing::WithParamInterface<TransformCase> {
protected:
    // Anything other than position or scale is read as rotation, in local Euler angles to match
    // what Write sets.
    Vector3 Read(TweenProperty property) const {
        const Transform& t = panel.transform();
        if (property == TweenProperty::Position) return t.localPosition();
        if (property == TweenProperty::Scale) return t.localScale();
        return t.localEulerAngles();
    }
    void Write(TweenProperty property, const Vector3& value) {
        Transform& t = panel.transform();
        if (property == TweenProperty::Position) t.SetLocalPosition(value);
        if (property == TweenProperty::Scale) t.SetLocalScale(value);
        if (property == TweenProperty::Rotation) t.SetLocalEulerAngles(value);
    }
};

using testsupport::ExpectNear;

// Rotations are compared as rotations: 360 and 0 are the same angle.
void ExpectSameRotation(const Vector3& actual, const Vector3& expected) {
    EXPECT_LT(math::Angle(math::Euler(actual), math::Euler(expected)), 0.05f);
}

TEST_P(TransformTweenTest, ReachesTheMiddleAndEndsExactly) {
    const TransformCase& c = GetParam();
    Write(c.property, c.start);
    Tween::Animate(panel, c.property, c.mode,
                   {.value = c.value, .duration = 8 * kFrame, .onComplete = "Done"});
    // Rotation is left out because Euler angles may read back as different numbers for the same
    // orientation, so an exact comparison would not be reliable.
    if (c.mode == TweenMode::From && c.property != TweenProperty::Rotation) {
        EXPECT_EQ(Read(c.property), c.value) << "a From tween jumps at once";
    }
    Frames(4);
    if (c.property == TweenProperty::Rotation) {
        ExpectSameRotation(Read(c.property), c.middle);
    } else {
        // The middle is interpolated and gets a tolerance, whereas the end of a move or scale is
        // compared exactly further down.
        ExpectNear(Read(c.property), c.middle, 1e-5f);
    }
    Frames(4);
    EXPECT_EQ(probe->Count("Done"), 1);
    if (c.property == TweenProperty::Rotation) {
        ExpectSameRotation(Read(c.property), c.end);
    } else {
        EXPECT_EQ(Read(c.property), c.end);
    }
}

// By adds for a move, 2 + -2 = 0 in y, but multiplies for a scale, 2 * 0.5 = 1 in x. From starts
// at value and returns to start, which is why the first and last vectors of those rows are equal.
// With the default curve, each middle is the mean of the two ends.
INSTANTIATE_TEST_SUITE_P(Modes, TransformTweenTest,
                         ::testing::Values(TransformCase{"MoveTo",
                                                         TweenProperty::Position,
                                                         TweenMode::To,
                                                         {1, 2, 3},
                                                         {3, 2, -1},
                                                         {2, 2, 1},
                                                         {3, 2, -1}},
                                           TransformCase{"MoveBy",
                                                         TweenProperty::Position,
                                                         TweenMode::By,
                                                         {1, 2, 3},
                                                         {0, -2, 4},
                                                         {1, 1, 5},
                                                         {1, 0, 7}},
                                           TransformCase{"MoveFrom",
                                                         TweenProperty::Position,
                                                         TweenMode::From,
                                                         {1, 2, 3},
                                                         {5, 2, 3},
                                                         {3, 2, 3},
                                                         {1, 2, 3}},
                                           TransformCase{"ScaleTo",
                                                         TweenProperty::Scale,
                                                         TweenMode::To,
                                                         {1, 1, 0.5f},
                                                         {1, 1, 1.5f},
                                                         {1, 1, 1},
                                                         {1, 1, 1.5f}},
                                           TransformCase{"ScaleBy",
                                                         TweenProperty::Scale,
                                                         TweenMode::By,
                                                         {2, 1, 1},
                                                         {0.5f, 3, 1},
                                                         {1.5f, 2, 1},
                                                         {1, 3, 1}},
                                           TransformCase{"ScaleFrom",
                                                         TweenProperty::Scale,
                                                         TweenMode::From,
                                                         {1, 1, 1},
                                                         {0, 0, 1},
                                                         {0.5f, 0.5f, 1},
                                                         {1, 1, 1}},
                                           // The short way from 350 to 30 passes 10.
                                           TransformCase{"RotateTo",
                                                         TweenProperty::Rotation,
                                                         TweenMode::To,
                                                         {0, 350, 0},
                                                         {0, 30, 0},
                                                         {0, 10, 0},
                                                         {0, 30, 0}},
                                           // Whole turns are kept: halfway through 360 is 180.
                                           TransformCase{"RotateBy",
                                                         TweenProperty::Rotation,
                                                         TweenMode::By,
                                                         {0, 0, 0},
                                                         {0, 360, 0},
                                                         {0, 180, 0},
                                                         {0, 0, 0}},
                                           TransformCase{"RotateFrom",
                                                         TweenProperty::Rotation,
                                                         TweenMode::From,
                                                         {0, 0, 20},
                                                         {0, 0, 60},
                                                         {0, 0, 40},
                                                         {0, 0, 20}}),
                         testsupport::CaseName{});

TEST_F(TweenTest, WorldMoveUnderAScaledParentEndsAtTheWorldPosition) {
    SceneObject& parent = app.scene().CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale(Vector3(2.0f));
    SceneObject& child = app.scene().CreateObject("Child", &parent);
    // With local set to false the target is a world position. The parent sits at x = 10 with scale
    // 2, so the local result is (4 - 10) / 2 = -3 in x and 2 / 2 = 1 in y.
    Tween::MoveTo(child, {.value = {4, 2, 0}, .local = false, .duration = 4 * kFrame});
    Frames(4);
    ExpectNear(child.transform().position(), {4, 2, 0}, 1e-5f);
    ExpectNear(child.transform().localPosition(), {-3, 1, 0}, 1e-5f);
}

TEST_F(TweenTest, TransformUpdatesAreCalledWithoutArgument) {
    Tween::MoveBy(panel, {.value = {1, 0, 0}, .duration = 2 * kFrame, .onUpdate = "Moved"});
    LogCapture log;
    Frames(2);
    EXPECT_EQ(probe->Count("Moved"), 2);
    // Moved takes no parameter, so passing it a value could be reported as a mismatch. TweenProbe
    // also has no Moved_complete operation, and that must not log an error either.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace platform

/*
 * Checks the sensors that react when a ball enters them: a drain that removes it, a kicker that
 * pushes it after a delay, and two lane sensors that report it. Most tests call the entry handlers
 * directly and then run time forward, because part of the effect comes later; a few let a ball
 * fall in by physics. Drain tests look at the controller's lives and balls, while kicker tests
 * compare a ball's velocity with the expected kick. Sounds are counted by name, which also shows
 * when a delayed step ran.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "TableTestSupport.h"
#include "devices/PassScript.h"
#include "devices/SensorEndScript.h"
#include "devices/SensorPushScript.h"
#include "devices/SensorStartScript.h"
#include "platform/anim/Animator.h"
#include "support/CaseName.h"

namespace game::testing {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Vector3;

class DrainTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& holder = runtime_.scene().CreateObject("Drain", table);
        drain = holder.AddComponent<SensorEndScript>();
        drain->pinball = pinball;
        drain->audioSourceEnd = AddSound(holder, "DrainEnd");
        drain->audioSourceStart = AddSound(holder, "DrainStart");
        drain->onEnd.AddListener([this] { ++onEnd; });
    }

    // Looks the ball up anew on every call. After a drain has served the next ball, it returns
    // that one and not the drained one.
    platform::Collider& NewestBall() const {
        return *pinball->balls().back()->GetComponent<platform::Collider>();
    }

    SensorEndScript* drain = nullptr;
    int onEnd = 0;
};

// One drain of the newest ball: the state before it and what must hold after it.
struct DrainCase {
    const char* name;
    int extraBalls;
    // Written straight into the controller, so a case can start at any life without draining its
    // way there.
    int lifeBefore;
    // Expected after the drain.
    bool served;
    // life goes up when a ball is served, even if that ball ends the game.
    int lifeAfter;
    std::size_t ballsLeft;
    int onEnd;
    int gameOvers;
};

// Combines the drain fixture with the case parameter, so SetUp from DrainTest also runs before
// each case.
class DrainCaseTest : public DrainTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(DrainCaseTest, RemovesTheBallAndServesTheNextOneWhenNoneIsLeft) {
    const DrainCase& c = GetParam();
    RunSeconds(4.1f);
    // Extra balls do not change life; they only keep the list from becoming empty when one ball
    // drains.
    for (int i = 0; i < c.extraBalls; ++i) pinball->CreateExtraBallAtPosition(start);
    // Set only after the balls exist, because the controller creates none once life is past its
    // limit.
    pinball->life = c.lifeBefore;
    // Has to be fetched before the drain, since NewestBall would give the next ball afterwards.
    // The object is only marked for destruction, so it can still be read below as no frame has
    // run.
    platform::SceneObject* drained = &NewestBall().object();
    const double drainedAt = platform::Time::unscaledTime();

    drain->OnTriggerEnter(NewestBall());
    EXPECT_TRUE(drained->destroyPending());
    EXPECT_EQ(pinball->life, c.lifeAfter);
    EXPECT_EQ(pinball->balls().size(), c.ballsLeft);
    EXPECT_EQ(onEnd, c.onEnd);
    EXPECT_EQ(probe->gameOvers, c.gameOvers);
    EXPECT_EQ(PlaysOf("DrainEnd"), 1);
    // The second sound waits for its delay, so it must not have played right after the entry.
    EXPECT_EQ(PlaysOf("DrainStart"), 0);
    // The last ball counts as served too, but it is swept away at once. The second condition keeps
    // index 0 from being read on an empty list.
    if (c.served && c.ballsLeft == 1) {
        EXPECT_NE(&pinball->balls()[0]->object(), drained);
        EXPECT_EQ(camera->target.get(), &pinball->balls()[0]->object());
    }

    RunSeconds(0.2f);
    const std::vector<double> starts = PlayTimesOf("DrainStart");
    // Fatal on a mismatch, because starts[0] is read next.
    ASSERT_EQ(starts.size(), c.served ? 1u : 0u);
    if (c.served) {
        // The sound comes 0.1 seconds after the drain, and since time moves in frames it may be
        // off by one of them, 1/60 second. The small extra allows for rounding.
        EXPECT_NEAR(starts[0] - drainedAt, 0.1, 1.0 / 60.0 + 1e-6);
    }
    // Checked a second time, so that the delayed step adds no event of its own.
    EXPECT_EQ(onEnd, c.onEnd);
    EXPECT_EQ(probe->gameOvers, c.gameOvers);
}

INSTANTIATE_TEST_SUITE_P(
    Drains, DrainCaseTest,
    ::testing::Values(DrainCase{"Ordinary", 0, 1, true, 2, 1, 1, 0},
                      DrainCase{"Multiball", 1, 1, false, 1, 1, 0, 0},
                      // The served ball counts the game out and is swept away with the rest.
                      DrainCase{"LastBall", 0, 3, true, 4, 0, 0, 1},
                      DrainCase{"PastTheLastBall", 0, 4, false, 4, 0, 0, 0}),
    testsupport::CaseName{});

TEST_F(DrainTest, BallsFallingIntoTheDrainEndTheGameAfterTheLastOne) {
    platform::SceneObject& holder = drain->object();
    holder.transform().SetPosition({1.0f, -3.0f, 3.0f});
    auto* volume = holder.AddComponent<platform::BoxCollider>();
    volume->size = {4.0f, 1.0f, 4.0f};
    // A trigger lets the balls pass through and only reports them, so the drain is called by
    // physics here.
    volume->isTrigger = true;
    RunSeconds(12.0f);
    EXPECT_EQ(pinball->life, pinball->maxLife + 1);
    // The last of the maxLife balls ends the game without raising onEnd. With a maxLife of 3, life
    // ends at 4 and onEnd comes twice.
    EXPECT_EQ(onEnd, pinball->maxLife - 1);
    EXPECT_EQ(probe->gameOvers, 1);
    EXPECT_TRUE(pinball->balls().empty());
}

TEST_F(DrainTest, MissingControllerIsReportedOnceAndEntriesAreIgnored) {
    // Has to be in place before the first frame, because that is when the missing controller is
    // reported.
    LogCapture log;
    drain->pinball = nullptr;
    RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SensorEndScript pinball is null"));
    RunSeconds(4.1f);
    drain->OnTriggerEnter(NewestBall());
    // The ball stays in play and no sound is heard: without a controller the drain leaves the
    // entry alone.
    EXPECT_EQ(pinball->balls().size(), 1u);
    EXPECT_EQ(PlaysOf("DrainEnd"), 0);
    // Counts the exact message, so a report repeated on later frames or on the entry would fail
    // the test.
    EXPECT_EQ(std::count_if(log.entries().begin(), log.entries().end(),
                            [](const platform::LogEntry& entry) {
                                return entry.message == "SensorEndScript pinball is null";
                            }),
              1);
}

TEST_F(DrainTest, ControllerPresentLogsNothing) {
    LogCapture log;
    RunFrame();
    EXPECT_FALSE(log.Contains(LogLevel::Error, "SensorEndScript pinball is null"));
}

// A kicker whose forward axis points up and to the side, and two weightless balls far from it.
class KickerTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& holder = runtime_.scene().CreateObject("Kicker", table);
        holder.transform().SetPosition({0.0f, -50.0f, 0.0f});
        holder.transform().SetRotation(platform::math::Euler({-45.0f, 30.0f, 0.0f}));
        kicker = holder.AddComponent<SensorPushScript>();
        // With the balls' mass of 2, a kick with this force gives a speed of 1.5.
        kicker->force = 3.0f;
        kicker->delay = 0.5f;
        kicker->audioRelease = AddSound(holder, "KickerRelease");
        kicker->onPush.AddListener([this] { ++pushes; });
        first = MakeBall("First", {-40.0f, 0.0f, 0.0f});
        second = MakeBall("Second", {40.0f, 0.0f, 0.0f});
    }

    platform::Rigidbody* MakeBall(const std::string& name, const Vector3& at) {
        platform::SceneObject& object = runtime_.scene().CreateObject(name);
        object.transform().SetPosition(at);
        object.AddComponent<platform::SphereCollider>()->radius = 0.25f;
        auto* body = object.AddComponent<platform::Rigidbody>();
        // Not 1, so that a push which ignored the mass would give the wrong velocity.
        body->mass = 2.0f;
        body->useGravity = false;
        return body;
    }
    static platform::Collider& ColliderOf(platform::Rigidbody* body) {
        return *body->GetComponent<platform::Collider>();
    }
    // The expected velocity of a ball at rest after one kick: the force acts as an impulse along
    // the forward axis, divided by the mass.
    Vector3 Kick(float force, const platform::Rigidbody* body) const {
        return kicker->transform().forward() * force / body->mass;
    }
    static void ExpectVelocity(const platform::Rigidbody* body, const Vector3& expected) {
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        EXPECT_NEAR(v.z, expected.z, 1e-3f);
    }

    SensorPushScript* kicker = nullptr;
    platform::Rigidbody* first = nullptr;
    platform::Rigidbody* second = nullptr;
    int pushes = 0;
};

TEST_F(KickerTest, PushesTheEnteringBallAlongItsForwardAxisAfterTheDelay) {
    RunFrame();
    kicker->OnTriggerEnter(ColliderOf(first));
    // The event is raised on entry, not when the kick follows half a second later.
    EXPECT_EQ(pushes, 1);
    // 0.45 and then 0.55 seconds lie on either side of the 0.5 second delay.
    RunSeconds(0.45f);
    ExpectVelocity(first, Vector3(0.0f));
    EXPECT_EQ(PlaysOf("KickerRelease"), 0);
    RunSeconds(0.1f);
    EXPECT_EQ(PlaysOf("KickerRelease"), 1);
    ExpectVelocity(first, Kick(3.0f, first));
    EXPECT_TRUE(kicker->sensorEnabled);
}

TEST_F(KickerTest, TwoEntriesWithinTheDelayPushOnlyTheLatestBallOnce) {
    RunFrame();
    kicker->OnTriggerEnter(ColliderOf(first));
    RunSeconds(0.2f);
    kicker->OnTriggerEnter(ColliderOf(second));
    // Both entries raise the event, although only one kick follows.
    EXPECT_EQ(pushes, 2);
    RunSeconds(1.0f);
    // The second entry replaced the waiting ball, so the first one is never pushed.
    ExpectVelocity(first, Vector3(0.0f));
    ExpectVelocity(second, Kick(3.0f, second));
    EXPECT_EQ(PlaysOf("KickerRelease"), 1);
}

TEST_F(KickerTest, ContactAndTriggerTogetherScheduleTwoPushesThatKickOnce) {
    RunFrame();
    kicker->OnCollisionEnter(ContactWith(&ColliderOf(first), first));
    kicker->OnTriggerEnter(ColliderOf(first));
    EXPECT_EQ(pushes, 2);
    RunSeconds(1.0f);
    // Two kicks would add up to a speed of 3 instead of 1.5, so this also proves that the ball was
    // pushed once.
    ExpectVelocity(first, Kick(3.0f, first));
    EXPECT_EQ(PlaysOf("KickerRelease"), 1);
}

TEST_F(KickerTest, DrawnForceStaysForLaterPushes) {
    kicker->useForceRange = true;
    // A range with one value makes the draw certain.
    kicker->forceRandomRange = {5.0f};
    RunFrame();
    kicker->OnTriggerEnter(ColliderOf(first));
    RunSeconds(0.6f);
    // The draw overwrites the force field itself. That is why the push below, with the range
    // switched off, still uses 5 and not the 3 from SetUp.
    EXPECT_EQ(kicker->force, 5.0f);
    ExpectVelocity(first, Kick(5.0f, first));

    kicker->useForceRange = false;
    kicker->OnTriggerEnter(ColliderOf(second));
    RunSeconds(0.6f);
    ExpectVelocity(second, Kick(5.0f, second));
}

TEST_F(KickerTest, DrawnForceComesFromTheRange) {
    kicker->useForceRange = true;
    kicker->forceRandomRange = {2.0f, 4.0f, 8.0f};
    RunFrame();
    for (int i = 0; i < 6; ++i) {
        // Impulses add up, so the ball is stopped before each round to measure one kick alone.
        first->SetVelocity(Vector3(0.0f));
        kicker->OnTriggerEnter(ColliderOf(first));
        RunSeconds(0.6f);
        SCOPED_TRACE(i);
        // The range is a list to pick from, not a span: a value such as 3 would be wrong.
        EXPECT_TRUE(kicker->force == 2.0f || kicker->force == 4.0f || kicker->force == 8.0f);
        ExpectVelocity(first, Kick(kicker->force, first));
    }
}

TEST_F(KickerTest, EmptyRangeIsReportedByNameAndTheLastForceKicks) {
    kicker->useForceRange = true;
    RunFrame();
    // Begins after the first frame, so the count below covers the entry and its delayed push.
    LogCapture log;
    kicker->OnTriggerEnter(ColliderOf(first));
    RunSeconds(0.6f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& message = log.entries().front().message;
    // The message has to name both the object and the empty field, so that it can be found in a
    // scene with many kickers.
    EXPECT_NE(message.find("Kicker"), std::string::npos) << message;
    EXPECT_NE(message.find("forceRandomRange"), std::string::npos) << message;
    ExpectVelocity(first, Kick(3.0f, first));
}

TEST_F(KickerTest, AutodisableKicksOnceThenIgnoresEntriesUntilEnabledAgain) {
    kicker->sensorAutodisable = true;
    RunFrame();
    kicker->OnTriggerEnter(ColliderOf(first));
    RunSeconds(0.6f);
    EXPECT_FALSE(kicker->sensorEnabled);
    kicker->OnTriggerEnter(ColliderOf(second));
    // A disabled sensor ignores both kinds of entry, so each is tried.
    kicker->OnCollisionEnter(ContactWith(&ColliderOf(second), second));
    RunSeconds(0.6f);
    EXPECT_EQ(pushes, 1);
    ExpectVelocity(second, Vector3(0.0f));

    // Switching the sensor on again is enough; the automatic switch-off stays set during the
    // second kick.
    kicker->sensorEnabled = true;
    kicker->OnTriggerEnter(ColliderOf(second));
    RunSeconds(0.6f);
    EXPECT_EQ(pushes, 2);
    ExpectVelocity(second, Kick(3.0f, second));
}

TEST_F(KickerTest, SolidAndTriggerOnOneObjectBothReportTheFallingBall) {
    platform::SceneObject& holder = kicker->object();
    holder.transform().SetPosition({0.0f, -2.0f, 0.0f});
    holder.transform().SetRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    holder.AddComponent<platform::BoxCollider>()->size = {2.0f, 0.5f, 2.0f};
    auto* volume = holder.AddComponent<platform::BoxCollider>();
    volume->size = {2.0f, 2.0f, 2.0f};
    volume->isTrigger = true;
    // Longer than the whole run, so no kick can throw the ball out and cause further entries.
    kicker->delay = 5.0f;
    first->useGravity = true;
    first->transform().SetPosition({0.0f, 0.0f, 0.0f});
    RunSeconds(1.5f);
    // One push comes from the trigger volume and one from the solid box, as both report to the
    // same script.
    EXPECT_EQ(pushes, 2);
}

class LaneSensorTest : public TableFixture {};

// Calls each sensor twice with the same ball and no exit in between, so neither may wait for the
// ball to leave before it reports again.
TEST_F(LaneSensorTest, StartAndPassSensorsReportEveryEntryThePassAfterItsTrigger) {
    platform::SceneObject& lane = runtime_.scene().CreateObject("Lane", table);
    auto* sensor = lane.AddComponent<SensorStartScript>();
    int starts = 0;
    sensor->onStart.AddListener([&] { ++starts; });

    platform::SceneObject& pass = runtime_.scene().CreateObject("Pass", table);
    auto* animator = pass.AddComponent<platform::Animator>();
    platform::AnimatorParameter down;
    // The listener below asks for the trigger by this same name.
    down.name = "down";
    down.type = platform::AnimatorParameterType::Trigger;
    animator->parameters = {down};
    auto* passScript = pass.AddComponent<PassScript>();
    passScript->animator = animator;
    std::vector<bool> triggeredFirst;
    passScript->onPassDown.AddListener(
        [&] { triggeredFirst.push_back(animator->GetTrigger("down")); });

    RunSeconds(4.1f);
    platform::Collider& ball = *pinball->balls().back()->GetComponent<platform::Collider>();
    for (int i = 0; i < 2; ++i) {
        sensor->OnTriggerEnter(ball);
        passScript->OnTriggerEnter(ball);
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(triggeredFirst, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace game::testing

/*
 * Checks how a plunger is armed by a ball, pulled by a button or a finger, and released to launch
 * that ball. The fixture builds a small scene of its own, and most tests follow one path: land the
 * ball by hand, hold the input for some frames, release it, then read the scale, the events, the
 * sound count and the ball's velocity. The pull is visible as a shrinking z scale, and a tween
 * brings it back after the release. Input is scripted and takes effect only when a frame runs, so
 * the number of frames between two calls is part of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TableTestSupport.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenPresets.h"
#include "support/HeadlessRuntime.h"
#include "table/FlipperScript.h"
#include "table/PlungerScript.h"

namespace game::testing {
namespace {

using platform::Vector2;
using platform::Vector3;

// Binary fractions, so the pull adds up exactly: six frames reach the limit.
constexpr float kIncrement = 0.125f;
// Reached after six frames, as 6 * 0.125 = 0.75, which leaves a z scale of 0.25. All these values
// are exact in binary, so the tests can compare scales with EXPECT_EQ.
constexpr float kMaxAdd = 0.75f;
// The three axes differ, so a pull or reset that touched the wrong one would show.
const Vector3 kRestScale{0.5f, 2.0f, 1.0f};

// A plunger seen head-on by the main camera, a wall beside it, two flippers it can block and a
// weightless ball off to the side that the tests land on it by hand.
class PlungerScriptTest : public ::testing::Test {
protected:
    // Builds the scene in code, with the plunger at the origin and everything else placed around
    // it. The pointers kept in the fixture only refer to components that belong to the scene.
    PlungerScriptTest() : runtime_(testsupport::HeadlessOptions("plunger-test")) {
        game::RegisterGameTypes();
        // The touch helpers turn world points into pixels, so the screen size has to be known
        // before they are used.
        platform::Screen::SetSize(800, 600);
        platform::Scene& scene = runtime_.scene();

        platform::SceneObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye.AddComponent<platform::Camera>();

        plungerObject = &scene.CreateObject("Plunger");
        plungerObject->transform().SetLocalScale(kRestScale);
        // Turns the forward axis away from world z, so a launch that ignored the plunger's
        // rotation would miss the expected velocity.
        plungerObject->transform().SetRotation(platform::math::Euler({-30.0f, 90.0f, 0.0f}));
        plungerObject->AddComponent<platform::BoxCollider>();
        platform::TweenPreset reset;
        reset.name = "resetZ";
        reset.kind = platform::TweenKind::Scale;
        reset.vector = kRestScale;
        // Four frames at the 60 per second that RunFrames uses. Tests that wait for the full rest
        // scale have to run at least that long after a release.
        reset.duration = 4.0f / 60.0f;
        plungerObject->AddComponent<platform::TweenPresets>()->presets = {reset};
        plunger = plungerObject->AddComponent<PlungerScript>();
        plunger->addIncrement = kIncrement;
        plunger->maxAdd = kMaxAdd;
        // Has to match the name of the preset above, which is how the plunger refers to its reset
        // tween.
        plunger->tweenNameResetZ = "resetZ";
        // The name is also the key by which PlaysOf counts the plays of this sound.
        plunger->audioRelease = AddSound(*plungerObject, "PlungerRelease");

        platform::SceneObject& wall = scene.CreateObject("Wall");
        wall.transform().SetPosition({3.0f, 0.0f, 0.0f});
        wall.AddComponent<platform::BoxCollider>();

        for (const char* name : {"LeftFlipper", "RightFlipper"}) {
            plunger->flippers.emplace_back(scene.CreateObject(name).AddComponent<FlipperScript>());
        }

        platform::SceneObject& ballObject = scene.CreateObject("Ball");
        // Far above the plunger, so physics makes no contact of its own and the ball counts as
        // landed only when a test says so.
        ballObject.transform().SetPosition({0.0f, 20.0f, 0.0f});
        ballCollider = ballObject.AddComponent<platform::SphereCollider>();
        ballCollider->radius = 0.25f;
        ball = ballObject.AddComponent<platform::Rigidbody>();
        ball->mass = 0.5f;
        // Without gravity the ball rests until it is launched, so any velocity read later comes
        // from the plunger.
        ball->useGravity = false;
        ball->angularDrag = 0.0f;

        plunger->plungerEnableEvent.AddListener([this](bool v) { Record("armed", v); });
        plunger->plungerEnableInvertEvent.AddListener([this](bool v) { Record("inverted", v); });
    }

    // Writes one line for each event, such as "armed true, was disarmed". Comparing the list then
    // checks the order of the two events, their values and the fact that the property still holds
    // its old value while they run.
    void Record(const char* event, bool value) {
        // What a listener reads from the property while the event runs.
        events.push_back(std::string(event) + (value ? " true" : " false") + ", was " +
                         (plunger->plungerEnabled() ? "armed" : "disarmed"));
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(1.0f / 60.0f);
    }
    // Passes the contact straight to the handler, so the plunger is armed at once, without a
    // physics step.
    void Land() { plunger->OnCollisionEnter(ContactWith(ballCollider, ball)); }
    static platform::ScriptedInput& Scripted() {
        return platform::InputService::Current()->scripted();
    }
    float ScaleZ() const { return plungerObject->transform().localScale().z; }
    // Asks for both flippers. It is not the opposite of FlippersFree: with just one flipper
    // blocked, both helpers return false.
    bool FlippersBlocked() const {
        return plunger->flippers[0]->blockTouch && plunger->flippers[1]->blockTouch;
    }
    bool FlippersFree() const {
        return !plunger->flippers[0]->blockTouch && !plunger->flippers[1]->blockTouch;
    }
    // Drops the depth and keeps the pixel position, which is what a scripted touch takes.
    Vector2 ScreenPointOf(const Vector3& world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vector2 OnPlunger() const { return ScreenPointOf(Vector3(0.0f)); }
    Vector2 OnWall() const { return ScreenPointOf({3.0f, 0.0f, 0.0f}); }
    // The velocity a full pull gives the ball.
    Vector3 FullLaunch() const {
        // The impulse is the pull times forceMultiplier along the forward axis, and dividing by
        // the mass gives the velocity. With a pull of 0.75 and a mass of 0.5 the speed is 1.5
        // times forceMultiplier. It holds only after at least six frames of pulling.
        return plungerObject->transform().forward() * kMaxAdd * plunger->forceMultiplier /
               ball->mass;
    }
    void ExpectVelocity(const Vector3& expected) const {
        const Vector3 v = ball->velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        EXPECT_NEAR(v.z, expected.z, 1e-3f);
    }

    platform::Runtime runtime_;
    platform::Camera* camera = nullptr;
    platform::SceneObject* plungerObject = nullptr;
    PlungerScript* plunger = nullptr;
    platform::SphereCollider* ballCollider = nullptr;
    platform::Rigidbody* ball = nullptr;
    std::vector<std::string> events;
};

TEST_F(PlungerScriptTest, WithoutABallTheButtonAndTouchesAreIgnored) {
    RunFrames(1);
    Scripted().PressButton("Fire1");
    // Long enough for a pull to be plainly visible if the button worked without a ball.
    RunFrames(5);
    EXPECT_FALSE(plunger->isThrowing);
    Scripted().ReleaseButton("Fire1");
    RunFrames(1);
    Scripted().BeginTouch(0, OnPlunger());
    RunFrames(3);
    EXPECT_FALSE(plunger->isThrowing);
    EXPECT_TRUE(FlippersFree());
    EXPECT_EQ(plungerObject->transform().localScale(), kRestScale);
    EXPECT_FALSE(plunger->plungerEnabled());
    EXPECT_EQ(PlaysOf("PlungerRelease"), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(PlungerScriptTest, ArmingAndDisarmingRaiseTheStateThenItsInverseBeforeStoringIt) {
    RunFrames(1);
    Land();
    EXPECT_EQ(events, (std::vector<std::string>{"armed true, was disarmed",
                                                "inverted false, was disarmed"}));
    EXPECT_TRUE(plunger->plungerEnabled());
    events.clear();
    // A second contact while armed must stay silent, so listeners hear changes and not contacts.
    Land();
    EXPECT_TRUE(events.empty());

    Scripted().PressButton("Fire1");
    RunFrames(2);
    Scripted().ReleaseButton("Fire1");
    RunFrames(1);
    // Disarming keeps the same order as arming: first the state, then its inverse, both before the
    // property changes.
    EXPECT_EQ(events,
              (std::vector<std::string>{"armed false, was armed", "inverted true, was armed"}));
    EXPECT_FALSE(plunger->plungerEnabled());
}

TEST_F(PlungerScriptTest, ButtonDownAndUpInOneFrameLaunchesNothingAndStaysArmed) {
    RunFrames(1);
    Land();
    Scripted().PressButton("Fire1");
    // Both calls come before the next frame, so that frame sees the button go down and up
    // together. No pull has built up, and the ball stays ready for a real one.
    Scripted().ReleaseButton("Fire1");
    RunFrames(3);
    EXPECT_TRUE(plunger->plungerEnabled());
    EXPECT_FALSE(plunger->isThrowing);
    EXPECT_EQ(plungerObject->transform().localScale(), kRestScale);
    EXPECT_EQ(PlaysOf("PlungerRelease"), 0);
    ExpectVelocity(Vector3(0.0f));
}

TEST_F(PlungerScriptTest, PullGrowsEachFrameUpToTheLimitAlongZOnly) {
    RunFrames(1);
    Land();
    Scripted().PressButton("Fire1");
    for (int frame = 1; frame <= 9; ++frame) {
        RunFrames(1);
        SCOPED_TRACE(frame);
        // Frame 1 expects 0.125 and frame 6 expects 0.75. Frames 7 to 9 expect 0.75 again, which
        // shows that the pull stops at the limit.
        const float pull = std::min(frame * kIncrement, kMaxAdd);
        EXPECT_EQ(plungerObject->transform().localScale(),
                  Vector3(kRestScale.x, kRestScale.y, kRestScale.z - pull));
    }
    EXPECT_TRUE(plunger->isThrowing);
    // The keyboard never blocks the flippers.
    EXPECT_TRUE(FlippersFree());
}

TEST_F(PlungerScriptTest, ReleaseLaunchesTheBallForwardResetsTheScaleAndDisarms) {
    RunFrames(1);
    Land();
    Scripted().PressButton("Fire1");
    // Two frames more than the limit needs, so the launch is a full one and FullLaunch applies.
    RunFrames(8);
    Scripted().ReleaseButton("Fire1");
    RunFrames(1);
    EXPECT_FALSE(plunger->plungerEnabled());
    EXPECT_FALSE(plunger->isThrowing);
    EXPECT_EQ(PlaysOf("PlungerRelease"), 1);
    // The velocity is read one frame after the release, which gives the impulse time to reach the
    // body.
    RunFrames(1);
    ExpectVelocity(FullLaunch());
    RunFrames(4);
    EXPECT_EQ(plungerObject->transform().localScale(), kRestScale);

    // Armed again without a new contact: the body was used up, the rest still happens.
    plunger->SetPlungerEnabled(true);
    Scripted().PressButton("Fire1");
    RunFrames(3);
    Scripted().ReleaseButton("Fire1");
    RunFrames(2);
    // The ball is weightless and still flies at its first speed. A second impulse would have added
    // to it, so an unchanged velocity shows that nothing was pushed.
    ExpectVelocity(FullLaunch());
    EXPECT_EQ(PlaysOf("PlungerRelease"), 2);
    EXPECT_FALSE(plunger->plungerEnabled());
    // Only two frames have passed since the release, fewer than the four of the tween, so the
    // scale is still on its way back.
    EXPECT_LT(ScaleZ(), kRestScale.z);
    RunFrames(4);
    EXPECT_EQ(plungerObject->transform().localScale(), kRestScale);
}

TEST_F(PlungerScriptTest, ContactWhilePullingReplacesTheBallToLaunch) {
    platform::SceneObject& other = runtime_.scene().CreateObject("Other");
    other.transform().SetPosition({0.0f, -20.0f, 0.0f});
    auto* otherCollider = other.AddComponent<platform::SphereCollider>();
    auto* otherBody = other.AddComponent<platform::Rigidbody>();
    // An equal mass lets FullLaunch serve as the expected velocity for this body too.
    otherBody->mass = ball->mass;
    otherBody->useGravity = false;
    RunFrames(1);
    Land();
    Scripted().PressButton("Fire1");
    RunFrames(8);
    plunger->OnCollisionEnter(ContactWith(otherCollider, otherBody));
    // These are the two events from the first landing; the new contact swaps the body without
    // arming again.
    EXPECT_EQ(events.size(), 2u);
    Scripted().ReleaseButton("Fire1");
    RunFrames(2);
    // The first ball must stay at rest, so the launch goes to the latest contact and not to both.
    ExpectVelocity(Vector3(0.0f));
    const Vector3 v = otherBody->velocity();
    EXPECT_NEAR(glm::length(v - FullLaunch()), 0.0f, 1e-3f);
}

TEST_F(PlungerScriptTest, PausedPullNeitherGrowsNorReadsInputAndResumesWhereItWas) {
    RunFrames(1);
    Land();
    Scripted().PressButton("Fire1");
    RunFrames(2);
    ASSERT_EQ(ScaleZ(), kRestScale.z - 2 * kIncrement);
    platform::Time::SetTimeScale(0.0f);
    // Frames still run at time scale 0, so a pull that counted frames alone would grow here. The z
    // scale has to stay at 0.75.
    RunFrames(5);
    EXPECT_EQ(ScaleZ(), kRestScale.z - 2 * kIncrement);
    platform::Time::SetTimeScale(1.0f);
    RunFrames(1);
    // The button was held through the pause, so the first frame after it adds the third increment
    // and z becomes 0.625.
    EXPECT_EQ(ScaleZ(), kRestScale.z - 3 * kIncrement);
    EXPECT_TRUE(plunger->isThrowing);
}

TEST_F(PlungerScriptTest, FingerOnThePlungerPullsBlocksTheFlippersAndReleasesWhereverItEnds) {
    RunFrames(1);
    Land();
    Scripted().BeginTouch(0, OnPlunger());
    RunFrames(1);
    EXPECT_TRUE(plunger->isThrowing);
    EXPECT_TRUE(FlippersBlocked());
    EXPECT_EQ(ScaleZ(), kRestScale.z - kIncrement);
    RunFrames(7);
    EXPECT_EQ(ScaleZ(), kRestScale.z - kMaxAdd);

    // Where the finger goes after the pull has begun does not matter: it keeps pulling over the
    // wall, and lifting it there still launches.
    Scripted().MoveTouch(0, OnWall());
    RunFrames(1);
    EXPECT_TRUE(plunger->isThrowing);
    Scripted().EndTouch(0);
    RunFrames(1);
    EXPECT_FALSE(plunger->isThrowing);
    EXPECT_TRUE(FlippersFree());
    EXPECT_FALSE(plunger->plungerEnabled());
    EXPECT_EQ(PlaysOf("PlungerRelease"), 1);
    RunFrames(1);
    ExpectVelocity(FullLaunch());
}

TEST_F(PlungerScriptTest, FingerElsewhereDoesNothing) {
    RunFrames(1);
    Land();
    // The first point hits a collider that is not the plunger, the second lies near a screen
    // corner away from both objects.
    for (const Vector2 where : {OnWall(), Vector2(5.0f, 590.0f)}) {
        Scripted().BeginTouch(0, where);
        RunFrames(3);
        EXPECT_FALSE(plunger->isThrowing);
        EXPECT_TRUE(FlippersFree());
        Scripted().EndTouch(0);
        RunFrames(2);
    }
    EXPECT_TRUE(plunger->plungerEnabled());
    EXPECT_EQ(plungerObject->transform().localScale(), kRestScale);
    EXPECT_EQ(PlaysOf("PlungerRelease"), 0);
}

TEST_F(PlungerScriptTest, OnlyTheFirstFingerCanPull) {
    RunFrames(1);
    Land();
    Scripted().BeginTouch(0, OnWall());
    RunFrames(1);
    // Finger 1 is on the plunger, but finger 0 came down on the wall, and only finger 0 may start
    // a pull.
    Scripted().BeginTouch(1, OnPlunger());
    RunFrames(3);
    EXPECT_FALSE(plunger->isThrowing);
    EXPECT_TRUE(FlippersFree());
    EXPECT_EQ(plungerObject->transform().localScale(), kRestScale);

    // While the first finger pulls, a second one ending changes nothing.
    Scripted().EndTouch(0);
    Scripted().EndTouch(1);
    RunFrames(2);
    Scripted().BeginTouch(0, OnPlunger());
    RunFrames(1);
    Scripted().BeginTouch(1, OnPlunger());
    RunFrames(1);
    Scripted().EndTouch(1);
    RunFrames(2);
    EXPECT_TRUE(plunger->isThrowing);
    EXPECT_TRUE(plunger->plungerEnabled());
    EXPECT_EQ(PlaysOf("PlungerRelease"), 0);
}

TEST_F(PlungerScriptTest, CancelledFingerKeepsPullingUntilALaterFingerEnds) {
    RunFrames(1);
    Land();
    Scripted().BeginTouch(0, OnPlunger());
    RunFrames(2);
    // A cancelled touch is not an ended one: the pull goes on to its limit and nothing is
    // launched.
    Scripted().CancelTouch(0);
    RunFrames(10);
    EXPECT_TRUE(plunger->isThrowing);
    EXPECT_TRUE(plunger->plungerEnabled());
    EXPECT_EQ(ScaleZ(), kRestScale.z - kMaxAdd);
    EXPECT_EQ(PlaysOf("PlungerRelease"), 0);

    Scripted().BeginTouch(0, OnWall());
    RunFrames(1);
    // This finger never touched the plunger, yet its end releases the pull left over from the
    // cancelled one. The release depends on a touch ending, not on where it began.
    Scripted().EndTouch(0);
    RunFrames(1);
    EXPECT_FALSE(plunger->isThrowing);
    EXPECT_FALSE(plunger->plungerEnabled());
    EXPECT_TRUE(FlippersFree());
    RunFrames(1);
    ExpectVelocity(FullLaunch());
}

TEST_F(PlungerScriptTest, BallDroppedOnThePlungerArmsIt) {
    // Here gravity and the physics step make the contact, instead of Land.
    ball->useGravity = true;
    ball->transform().SetPosition({0.0f, 2.0f, 0.0f});
    plungerObject->transform().SetRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    RunFrames(60);
    EXPECT_TRUE(plunger->plungerEnabled());
    // Just one pair of events, even if the ball bounces and touches the plunger again within the
    // second.
    EXPECT_EQ(events, (std::vector<std::string>{"armed true, was disarmed",
                                                "inverted false, was disarmed"}));
}

}  // namespace
}  // namespace game::testing

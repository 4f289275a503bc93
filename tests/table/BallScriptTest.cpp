/*
 * Checks the ball's script by running physics frames and reading back velocity, orientation and
 * recorded sounds. The fixture's ball has neither gravity nor angular drag, so what changes its
 * motion is the script or the test itself. A shake works once the script has had its first frame,
 * which is why shake tests run one frame up front, then shake, then run another so that the push
 * reaches the body.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TableTestSupport.h"
#include "cameras/StandardCamera.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/HeadlessRuntime.h"
#include "table/BallCameraScript.h"
#include "table/BallScript.h"

namespace game::testing {
namespace {

using platform::Vector3;

// With these values the full force changes the velocity by 10 / 2 = 5 and half of it by 2.5.
constexpr float kForce = 10.0f;
constexpr float kMass = 2.0f;

// One weightless, frictionless ball in an empty world.
class BallScriptTest : public ::testing::Test {
protected:
    // The tests of this fixture use the same data directory, and it is not emptied between them,
    // so none should depend on what is stored there. Game types are registered before MakeBall()
    // adds the first game component.
    BallScriptTest() : runtime_(testsupport::HeadlessOptions("ball-test")) {
        game::RegisterGameTypes();
        ball = MakeBall("Ball");
    }

    // Everything is wired before the script's first frame. The sound is named after the ball, so
    // that PlaysOf("BallHit") counts the hits of "Ball" alone.
    BallScript* MakeBall(const std::string& name) {
        platform::SceneObject& object = runtime_.scene().CreateObject(name);
        object.AddComponent<platform::SphereCollider>()->radius = 0.27f;
        auto* body = object.AddComponent<platform::Rigidbody>();
        body->mass = kMass;
        body->useGravity = false;
        body->angularDrag = 0.0f;
        auto* script = object.AddComponent<BallScript>();
        script->force = kForce;
        script->audioSourceCollision = AddSound(object, name + "Hit");
        return script;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(1.0f / 60.0f);
    }
    static platform::Rigidbody* BodyOf(const BallScript* script) {
        return script->GetComponent<platform::Rigidbody>();
    }
    // The velocity change that one shake gives.
    Vector3 ShakeDelta(BallScript* script) {
        // A frame of 1/60 s is longer than the physics step of 0.01 s, so running one frame
        // includes a step that applies the push. Taking the difference lets a test shake a ball
        // that already moves.
        platform::Rigidbody* body = BodyOf(script);
        const Vector3 before = body->velocity();
        script->Shake();
        RunFrames(1);
        return body->velocity() - before;
    }

    platform::Runtime runtime_;
    BallScript* ball = nullptr;
};

TEST_F(BallScriptTest, ShakeAtRestPushesBackByTheForceAndSidewaysByHalf) {
    RunFrames(1);
    const Vector3 delta = ShakeDelta(ball);
    // The side is drawn at random, so just the size is checked here; the next test covers the
    // sign.
    EXPECT_NEAR(std::abs(delta.x), kForce / 2.0f / kMass, 1e-3f);
    EXPECT_NEAR(delta.y, 0.0f, 1e-3f);
    EXPECT_NEAR(delta.z, -kForce / kMass, 1e-3f);
}

TEST_F(BallScriptTest, ShakeSideIsPositiveOnlyForDrawsBelowFifty) {
    RunFrames(1);
    // Seeds whose first draw from 0..100 lands on each edge of the split.
    std::map<int, std::uint64_t> seedFor;
    // The search keeps the first seed found for each edge value, as emplace() ignores later ones.
    // The upper limit ends the loop if a value never turns up, and the assertion after it reports
    // that.
    for (std::uint64_t seed = 1; seedFor.size() < 4 && seed < 100000; ++seed) {
        platform::Random::InitState(seed);
        const int r = platform::Random::Range(0, 101);
        if (r == 0 || r == 49 || r == 50 || r == 100) seedFor.emplace(r, seed);
    }
    ASSERT_EQ(seedFor.size(), 4u);
    for (const auto& [draw, seed] : seedFor) {
        SCOPED_TRACE(draw);
        // Seeded directly before the shake, so that its draw is the first one and equals `draw`. A
        // draw of 49 gives +2.5 and a draw of 50 gives -2.5; another random call in between would
        // shift the result.
        platform::Random::InitState(seed);
        const Vector3 delta = ShakeDelta(ball);
        EXPECT_NEAR(delta.x, (draw < 50 ? 0.5f : -0.5f) * kForce / kMass, 1e-3f);
    }
}

TEST_F(BallScriptTest, EveryStepStartsFromTheFixedOrientationWhileTheSpinGoesOn) {
    RunFrames(1);
    const Vector3 spin{3.0f, 0.0f, 4.0f};
    BodyOf(ball)->SetAngularVelocity(spin);
    // One step of 0.01 s at 5 rad/s turns the ball by at most 0.05 rad.
    const float oneStep = 5.0f * platform::Time::fixedDeltaTime() + 1e-3f;
    // Sixty frames are one second, in which a ball that kept its turn would rotate by 5 rad, far
    // beyond the limit for one step.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        SCOPED_TRACE(frame);
        const platform::Transform& t = ball->transform();
        // Forward and up together pin the whole orientation; one axis alone would miss a turn
        // about itself. The fixed orientation looks along -z.
        EXPECT_LE(
            platform::math::Angle(t.forward(), {0.0f, 0.0f, -1.0f}) * platform::math::kDeg2Rad,
            oneStep);
        EXPECT_LE(platform::math::Angle(t.up(), {0.0f, 1.0f, 0.0f}) * platform::math::kDeg2Rad,
                  oneStep);
        // Resetting the orientation must not touch the spin, so each component is compared with
        // its starting value.
        const Vector3 w = BodyOf(ball)->angularVelocity();
        EXPECT_NEAR(w.x, spin.x, 1e-3f);
        EXPECT_NEAR(w.y, spin.y, 1e-3f);
        EXPECT_NEAR(w.z, spin.z, 1e-3f);
    }
}

TEST_F(BallScriptTest, ShakeBeforeTheFirstFrameFindsNoBody) {
    RunFrames(1);
    // Created after the frame above, so this script has not had its first frame when it is shaken.
    // The shake is dropped and not saved up: the velocity is still exactly zero a frame later.
    // That frame also readies the script, and the second shake gives about 5.6, the length of
    // (2.5, 0, 5).
    BallScript* fresh = MakeBall("Fresh");
    fresh->Shake();
    RunFrames(1);
    EXPECT_EQ(BodyOf(fresh)->velocity(), Vector3(0.0f));
    EXPECT_GT(glm::length(ShakeDelta(fresh)), 1.0f);
}

TEST_F(BallScriptTest, ContactSoundPlaysOnEveryContactOnlyWhenEnabled) {
    struct Case {
        bool audioEnabled;
        bool hasSource;
        int plays;
    };
    RunFrames(1);
    platform::Collider* wall =
        runtime_.scene().CreateObject("Wall").AddComponent<platform::BoxCollider>();
    for (const Case& c : {Case{true, true, 2}, Case{false, true, 0}, Case{true, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.audioEnabled << c.hasSource);
        // Cleared for each case, so that the plays of the one before do not count.
        platform::Audio::ClearRecordedPlays();
        ball->audioEnabled = c.audioEnabled;
        ball->audioSourceCollision =
            c.hasSource ? ball->object().Find("BallHit")->GetComponent<platform::AudioSource>()
                        : nullptr;
        // The handler is called directly, so two contacts happen without any frame or real
        // collision, and two plays are expected.
        ball->OnCollisionEnter(ContactWith(wall, nullptr));
        ball->OnCollisionEnter(ContactWith(wall, nullptr));
        EXPECT_EQ(PlaysOf("BallHit"), c.plays);
    }
}

TEST_F(BallScriptTest, BallCameraSetsTheFollowCameraZoomGoalBeforeItsFirstFrame) {
    auto* follow = runtime_.scene().CreateObject("Main Camera").AddComponent<StandardCamera>();
    auto* setter = ball->object().AddComponent<BallCameraScript>();
    setter->stdCamera = follow;
    EXPECT_EQ(setter->initDistance, -7.0f);
    // Changed before any frame has run, because the setter hands its distance to the camera on the
    // first one.
    setter->initDistance = -11.0f;
    RunFrames(1);
    EXPECT_EQ(follow->position.newDistance, -11.0f);
}

// The drawn ball turns by the distance travelled over its radius, about the axis across its
// path, while the ball itself keeps its fixed orientation.
TEST_F(BallScriptTest, RollingLookTurnsWithTheDistanceTravelled) {
    platform::SceneObject& look = runtime_.scene().CreateObject("Look", &ball->object());
    ball->rollingLook = &look;
    RunFrames(1);
    // A speed of 2.7 is ten radii per second. Six frames last 0.1 s, so the ball covers about 0.27
    // and the look turns by about 1 rad, or 57 degrees.
    BodyOf(ball)->SetVelocity({2.7f, 0.0f, 0.0f});
    RunFrames(6);
    // Measured rather than computed, since physics steps need not line up with frames. The check
    // that follows makes sure there is a clear turn to compare.
    const float travelled = ball->transform().position().x;
    ASSERT_GT(travelled, 0.2f);
    const float turned = platform::math::Angle(look.transform().rotation(),
                                               platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(turned, travelled / 0.27f * platform::math::kRad2Deg, 1.0f);
    // Moving along +x on a floor below, it turns about -z (rolling forward).
    const Vector3 top = look.transform().rotation() * Vector3(0.0f, 1.0f, 0.0f);
    EXPECT_GT(top.x, 0.0f);
    EXPECT_NEAR(platform::math::Angle(ball->transform().rotation(),
                                      platform::math::Euler({0.0f, 180.0f, 0.0f})),
                0.0f, 1.0f);
}

}  // namespace
}  // namespace game::testing

/*
 * Checks a laser barrier in a small scene built in code, and two scripts that swing or spin an
 * object. LaserRuntime gives each test its own headless runtime and steps it by fixed frame times.
 * LaserBarrier adds the barrier with its beam and sounds, and a ball to throw at it. A throw leads
 * through the physics contact to the hit event, whose listeners count it and, in one test, call
 * RemoveLaser. The tests that stop the time scale set it back to 1 at their end.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "lights/BasicLaser_C.h"
#include "lights/LaserEffectScript.h"
#include "lights/LaserRotate_C.h"
#include "lights/LaserRotation.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "support/HeadlessRuntime.h"

namespace game {
namespace {

using platform::Vector3;

// A silent mono clip of 2205 samples at 22050 Hz, which lasts 0.1 s. The tests need only its name,
// to recognise it among the plays.
std::shared_ptr<platform::AudioClip> Clip(const std::string& name) {
    std::string error;
    return platform::AudioClip::Create(name, 22050, 1, std::vector<std::int16_t>(2205, 0), error);
}

float AngleBetween(const platform::Quaternion& a, const platform::Quaternion& b) {
    return platform::math::Angle(a, b);
}

class LaserRuntime : public ::testing::Test {
protected:
    LaserRuntime() : runtime_(testsupport::HeadlessOptions("laser-barrier-test")) {
        RegisterGameTypes();
    }
    platform::Scene& scene() { return runtime_.scene(); }
    // The step is passed in rather than measured, so results do not depend on the speed of the
    // machine. A step of 0 runs the scripts without letting time pass.
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(seconds);
    }
    // Plays are told apart by clip name alone, so two sources that should be counted separately
    // need clips with different names.
    int Plays(const std::string& clip) {
        int count = 0;
        auto* audio = runtime_.app().FindService<platform::AudioService>();
        for (const auto& play : audio->plays()) count += play.clip == clip ? 1 : 0;
        return count;
    }
    platform::Runtime runtime_;
};

// A barrier across z = 0: a solid box with the laser effect, its beam drawn along +x; and a
// ball without gravity that can be sent at it.
class LaserBarrier : public LaserRuntime {
protected:
    LaserBarrier() {
        // Without gravity the ball waits at z = -2 and then flies straight at the barrier.
        platform::Physics::SetGravity({0, 0, 0});
        table = &scene().CreateObject("Table");
        // The barrier is a child of the table so that a message broadcast from the table reaches
        // it.
        barrier = &scene().CreateObject("Barrier", table);
        barrier->SetLayer(12);
        // The box is 0.2 thick, so its near face is at z = -0.1, and a ball of radius 0.27 touches
        // it when its centre is at z = -0.37.
        barrier->AddComponent<platform::BoxCollider>()->size = {4, 1, 0.2f};
        effect = barrier->AddComponent<LaserEffectScript>();
        platform::SceneObject& beamObject = scene().CreateObject("Beam", barrier);
        beamObject.transform().SetPosition({-2, 0, 0});
        // The turn about y points the beam's forward axis along +x. Starting at x = -2 with a
        // length of 4, it covers the box's full width.
        beamObject.transform().SetEulerAngles({0, 90, 0});
        line = beamObject.AddComponent<platform::LineRenderer>();
        beam = beamObject.AddComponent<BasicLaser_C>();
        beam->StartPoint = &beamObject;
        beam->LaserDist = 4.0f;
        effect->basicLaser = beam;
        effect->laserHit = Sound("SoundHit", "laser_hit");
        effect->laserRemove = Sound("SoundRemove", "laser_remove");
        effect->laserEffectHitEvent.AddListener([this] { ++hits; });
        effect->laserEffectRemoveEvent.AddListener([this] { ++removals; });

        ball = &scene().CreateObject("Ball");
        ball->transform().SetPosition({0, 0, -2});
        ball->AddComponent<platform::SphereCollider>()->radius = 0.27f;
        body = ball->AddComponent<platform::Rigidbody>();
        body->mass = 4.0f;
        // At 8 units a second the ball moves about 0.13 in a 60 Hz frame, which is not small
        // against the 0.2 of the box. Continuous detection checks the path between steps as well.
        body->collisionDetection = platform::CollisionDetectionMode::Continuous;
    }
    platform::AudioSource* Sound(const char* name, const std::string& clip) {
        auto* source = scene().CreateObject(name, barrier).AddComponent<platform::AudioSource>();
        source->clip = Clip(clip);
        return source;
    }
    // The centre has 1.63 units to go before contact, about 0.2 s or 13 frames at this speed, so
    // the 40 frames the tests run leave ample time.
    void Throw() {
        ball->transform().SetPosition({0, 0, -2});
        body->SetVelocity({0, 0, 8});
    }

    platform::SceneObject* table = nullptr;
    platform::SceneObject* barrier = nullptr;
    platform::SceneObject* ball = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::LineRenderer* line = nullptr;
    LaserEffectScript* effect = nullptr;
    BasicLaser_C* beam = nullptr;
    int hits = 0;
    int removals = 0;
};

TEST_F(LaserBarrier, ABallStrikesItAndTheHitIsReported) {
    Frames(1);
    Throw();
    Frames(40);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Plays("laser_hit"), 1);
    EXPECT_LT(ball->transform().position().z, 0.0f) << "the barrier is solid";
}

TEST_F(LaserBarrier, SwitchedOffOnAHitItLetsTheBallThroughUntilANewGame) {
    // Added after the fixture's counting listener, so one hit both raises the count and removes
    // the laser from inside the event.
    effect->laserEffectHitEvent.AddListener([this] { effect->RemoveLaser(); });
    Frames(1);
    Throw();
    Frames(40);
    EXPECT_TRUE(effect->removed());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(Plays("laser_remove"), 1);
    EXPECT_FALSE(barrier->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(beam->enabled());
    effect->RemoveLaser();
    EXPECT_EQ(removals, 1) << "once only";
    EXPECT_EQ(Plays("laser_remove"), 1);

    Throw();
    // Unhindered, the ball would cover 8 units in these 60 frames and end near z = 6, well past
    // the limit checked below. The hit count stays at 1 because the collider is off.
    Frames(60);
    EXPECT_GT(ball->transform().position().z, 1.0f) << "passes freely";
    EXPECT_EQ(hits, 1);

    // The message alone brings back the collider, the line and the beam. No frame runs before the
    // checks, so the work must be done when the broadcast returns.
    table->BroadcastMessage(platform::Name("PinballNewGame"));
    EXPECT_FALSE(effect->removed());
    EXPECT_TRUE(barrier->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(beam->enabled());
    EXPECT_EQ(removals, 1) << "no event on the way back";
    EXPECT_EQ(Plays("laser_remove"), 1) << "and no sound";
    body->SetVelocity({0, 0, 0});
    Throw();
    Frames(40);
    EXPECT_EQ(hits, 2) << "solid again";
}

TEST_F(LaserBarrier, ADisabledBeamKeepsItsLastLine) {
    Frames(2);
    const Vector3 endBefore = line->GetPosition(1);
    effect->RemoveLaser();
    // The beam is a child of the barrier and would move up 5 units with it. An unchanged end point
    // therefore shows that the disabled beam no longer updates its line.
    barrier->transform().SetPosition({0, 5, 0});
    Frames(2);
    EXPECT_EQ(line->GetPosition(1), endBefore);
}

// A swing and a spin on bare objects.
class LaserMotion : public LaserRuntime {};

TEST_F(LaserMotion, SwingGoesFromOneLimitToTheOtherAndBackAtItsRate) {
    auto* swing = scene().CreateObject("Swing").AddComponent<LaserRotation>();
    swing->tSpeed = 0.5f;
    swing->limitA = {0, -40, 0};
    swing->limitB = {0, 40, 0};
    const auto a = platform::math::Euler(swing->limitA);
    const auto b = platform::math::Euler(swing->limitB);
    // A frame of zero length applies the starting angle while t is still 0.
    Frames(1, 0.0f);
    EXPECT_LT(AngleBetween(swing->transform().rotation(), a), 0.1f);
    // One second at a rate of 0.5 brings t to 0.5, halfway between -40 and 40 degrees, which is no
    // turn at all. The next second reaches the other limit, and the 2 s after that lead back to 0.
    Frames(100, 0.01f);
    EXPECT_NEAR(swing->t, 0.5f, 1e-3f);
    EXPECT_LT(AngleBetween(swing->transform().rotation(), platform::math::Euler({0, 0, 0})), 0.2f);
    Frames(100, 0.01f);
    EXPECT_NEAR(swing->t, 1.0f, 1e-3f);
    EXPECT_LT(AngleBetween(swing->transform().rotation(), b), 0.2f);
    Frames(200, 0.01f);
    EXPECT_NEAR(swing->t, 0.0f, 1e-3f) << "back in 2 s";

    platform::Time::SetTimeScale(0.0f);
    Frames(50, 0.01f);
    EXPECT_NEAR(swing->t, 0.0f, 1e-3f) << "stands still while paused";
    // The time scale is set through a static call, so it is put back to keep it from reaching
    // later tests.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(LaserMotion, SpinTurnsAboutItsOwnAxesAndStopsWhilePaused) {
    platform::SceneObject& object = scene().CreateObject("Spin");
    object.transform().SetEulerAngles({90, 0, 0});  // its own z is now the world's down
    auto* spin = object.AddComponent<LaserRotate_C>();
    spin->speedz = 90.0f;
    Frames(100, 0.01f);
    // A quarter turn about its own z: its right axis turns within the world's x-z plane.
    const Vector3 right = object.transform().right();
    // The right axis starts along the world's x. A spin about the object's own z carries it to the
    // world's z, in either direction, with y at 0; a spin about the world's z would have lifted it
    // to y instead.
    EXPECT_NEAR(std::abs(right.z), 1.0f, 1e-3f);
    EXPECT_NEAR(right.y, 0.0f, 1e-3f);

    platform::Time::SetTimeScale(0.0f);
    const platform::Quaternion held = object.transform().rotation();
    Frames(50, 0.01f);
    EXPECT_LT(AngleBetween(object.transform().rotation(), held), 1e-3f);
    platform::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace game

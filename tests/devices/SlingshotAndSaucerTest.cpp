#include <gtest/gtest.h>

#include "../table/TableTestSupport.h"
#include "devices/SensorPushScript.h"
#include "devices/SlingshotScript.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/HeadlessRuntime.h"

namespace game::testing {
namespace {

using platform::Vector3;

// A flat floor and a ball on a headless runtime, gravity straight down.
class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() : runtime_(testsupport::HeadlessOptions("device-test")) {
        game::RegisterGameTypes();
        platform::Physics::SetGravity({0.0f, -196.0f, 0.0f});
        platform::SceneObject& floor = scene().CreateObject("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = floor.AddComponent<platform::BoxCollider>();
        box->size = {40.0f, 1.0f, 40.0f};
        // Frictionless, so a kicked ball keeps the speed it is given.
        box->material = {0.0f, 0.0f};
        platform::SceneObject& ball = scene().CreateObject("Ball");
        ball.transform().SetPosition({0.0f, 0.272f, 0.0f});
        auto* sphere = ball.AddComponent<platform::SphereCollider>();
        sphere->radius = 0.27f;
        sphere->material = {0.0f, 0.0f};
        body = ball.AddComponent<platform::Rigidbody>();
        body->mass = 4.0f;
        body->collisionDetection = platform::CollisionDetectionMode::Continuous;
        Run(0.1f);
    }
    platform::Scene& scene() { return runtime_.scene(); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            runtime_.app().RunFrame(1.0f / 60.0f);
    }
    void Shoot(const Vector3& from, const Vector3& velocity) {
        body->transform().SetPosition(from);
        body->SetVelocity(velocity);
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }

    platform::Runtime runtime_;
    platform::Rigidbody* body = nullptr;
};

class SlingshotTest : public DeviceTest {
protected:
    SlingshotTest() {
        // A face standing across x at x = 3, its local x axis along -x (turned round).
        platform::SceneObject& face = scene().CreateObject("Face");
        face.transform().SetPosition({3.0f, 0.35f, 0.0f});
        face.transform().SetRotation(platform::math::Euler({0.0f, 180.0f, 0.0f}));
        auto* box = face.AddComponent<platform::BoxCollider>();
        box->size = {0.16f, 0.7f, 3.0f};
        box->material = {0.2f, 0.6f};
        sling = face.AddComponent<SlingshotScript>();
        sling->kick = 30.0f;
        sling->minSpeed = 2.0f;
        sling->audioKick = AddSound(face, "Kick");
        sling->onKick.AddListener([this] { ++kicks; });
    }
    SlingshotScript* sling = nullptr;
    int kicks = 0;
};

TEST_F(SlingshotTest, AHitOnTheFaceKicksTheBallBackWithASound) {
    Shoot({2.0f, 0.272f, 0.0f}, {10.0f, 0.0f, 0.0f});
    Run(0.3f);
    // The bounce alone would give 3 back; the kick adds 30.
    EXPECT_NEAR(body->velocity().x, -33.0f, 1.5f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.5f);
    EXPECT_EQ(kicks, 1);
    EXPECT_EQ(PlaysOf("Kick"), 1);
}

TEST_F(SlingshotTest, ASoftTouchDoesNotFireIt) {
    Shoot({2.6f, 0.272f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Run(0.5f);
    EXPECT_GT(body->velocity().x, -2.0f);
    EXPECT_EQ(kicks, 0);
    EXPECT_EQ(PlaysOf("Kick"), 0);
}

class SaucerTest : public DeviceTest {
protected:
    SaucerTest() {
        platform::SceneObject& cup = scene().CreateObject("Saucer");
        auto* trigger = cup.AddComponent<platform::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.35f;
        trigger->center = {0.0f, 0.27f, 0.0f};
        cup.transform().SetPosition({0.0f, 0.0f, 4.0f});
        kicker = cup.AddComponent<SensorPushScript>();
        kicker->force = 60.0f;
        kicker->delay = 0.8f;
    }
    SensorPushScript* kicker = nullptr;
};

TEST_F(SaucerTest, HoldsTheBallUntilItsPushWhenAsked) {
    for (const float hold : {0.0f, 12.0f}) {
        kicker->holdStrength = hold;
        // Entering the cup at once, rolling through at 6 units/s.
        Shoot({0.0f, 0.272f, 3.4f}, {0.0f, 0.0f, 6.0f});
        Run(0.7f);
        const float z = body->transform().position().z;
        if (hold > 0.0f) {
            // Still in the cup just before the push...
            EXPECT_NEAR(z, 4.0f, 0.1f);
            Run(0.2f);
            // ...which sends it along the saucer's forward axis (+z) from there.
            EXPECT_GT(body->velocity().z, 10.0f);
        } else {
            // Without a hold the ball rolls on through.
            EXPECT_GT(z, 7.0f);
        }
        Run(1.0f);
    }
}

TEST_F(SaucerTest, AFastBallRattlesThrough) {
    kicker->holdStrength = 12.0f;
    kicker->holdMaxSpeed = 10.0f;
    Shoot({0.0f, 0.272f, 3.4f}, {0.0f, 0.0f, 20.0f});
    Run(0.3f);
    EXPECT_GT(body->transform().position().z, 7.0f);
}

TEST_F(SaucerTest, LetsGoOfABallTakenAway) {
    kicker->holdStrength = 12.0f;
    Shoot({0.0f, 0.272f, 3.4f}, {0.0f, 0.0f, 6.0f});
    Run(0.3f);
    ASSERT_NEAR(body->transform().position().z, 4.0f, 0.1f);
    // Carried off (a teleport): it rolls on where it was put.
    Shoot({5.0f, 0.272f, -5.0f}, {0.0f, 0.0f, -3.0f});
    Run(0.2f);
    EXPECT_LT(body->transform().position().z, -5.3f);
    EXPECT_NEAR(body->transform().position().x, 5.0f, 0.05f);
}

}  // namespace
}  // namespace game::testing

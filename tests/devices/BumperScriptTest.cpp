/*
 * Hands contacts directly to the pop bumper and the post and watches ball, lights, sound, score
 * and events over the following frames. A bumper hit acts in two parts: push, sound and event come
 * at once, while the 75 points and the flash follow after 0.1 s of scaled time, and the flash goes
 * out 0.1 s later. The post pays on contact. Gravity is off for the ball, so that its speed comes
 * from the push.
 */
#include <gtest/gtest.h>

#include <vector>

#include "devices/BumpCylinderScript.h"
#include "devices/BumperScript.h"
#include "lights/LightsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/render/Light.h"
#include "table/TableTestSupport.h"

namespace game::testing {
namespace {

// A pop bumper at the origin with its lamp, table light and sound, and a free ball beside it.
class BumperScriptTest : public LightsFixture {
protected:
    void SetUp() override {
        LightsFixture::SetUp();
        platform::SceneObject& holder = runtime_.scene().CreateObject("Bumper", table);
        bumper = holder.AddComponent<BumperScript>();
        // The push spreads from the holder at the origin and the ball sits 1 unit along z, so the
        // ball must gain speed along z and none along x.
        bumper->explosionTransform = &holder;
        bumper->power = 1000.0f;
        bumper->radius = 5.0f;
        bumper->lightBumper =
            runtime_.scene().CreateObject("Flash", &holder).AddComponent<platform::Light>();
        lamp = MakeLit("Lamp").AddComponent<LightScript>();
        bumper->lightScript = lamp;
        bumper->audioSourceCollision = AddSound(holder, "BumperHit");
        bumper->bumperTriggerEvent.AddListener([this] { ++hits; });

        platform::SceneObject& ballObject = runtime_.scene().CreateObject("Ball");
        ballObject.transform().SetPosition({0.0f, 0.0f, 1.0f});
        ballObject.AddComponent<platform::SphereCollider>()->radius = 0.27f;
        ball = ballObject.AddComponent<platform::Rigidbody>();
        ball->mass = 4.0f;
        ball->useGravity = false;
        RunFrame();
    }
    bool Flashing() const { return bumper->lightBumper->enabled(); }

    BumperScript* bumper = nullptr;
    LightScript* lamp = nullptr;
    platform::Rigidbody* ball = nullptr;
    int hits = 0;
};

TEST_F(BumperScriptTest, BeforeTheFirstFrameLampAndTableLightAreOff) {
    EXPECT_FALSE(Flashing());
    EXPECT_FALSE(lamp->IsLightOn());
}

TEST_F(BumperScriptTest, AHitPushesAwayAtOnceAndPaysWithTheFlashATenthOfAScaledSecondLater) {
    platform::Time::SetTimeScale(0.5f);
    bumper->OnCollisionEnter(ContactWith(ball->GetComponent<platform::Collider>(), ball));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(PlaysOf("BumperHit"), 1);
    EXPECT_EQ(pinball->score, 0) << "nothing is paid at the hit";

    // One step of the push: 1000 falling off to 4/5 at 1 unit, on 4 mass units, for 0.01 s.
    ASSERT_TRUE(RunUntil(0.2f, [&] { return ball->velocity().z > 0.0f; }));
    // 1000 x (1 - 1/5) = 800, and 800 / 4 x 0.01 = 2 units a second.
    EXPECT_NEAR(ball->velocity().z, 2.0f, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-4f);

    // The clock has already moved past the hit, so the last frame's length is taken off. The
    // tolerance of two frames below covers a push that needed one more frame to show.
    const double hitAt = platform::Time::time() - platform::Time::deltaTime();
    ASSERT_TRUE(RunUntil(1.0f, [&] { return pinball->score != 0; }));
    EXPECT_EQ(pinball->score, 75);
    // 0.1 s of scaled time is 0.2 s of real time at half speed.
    EXPECT_NEAR(platform::Time::time() - hitAt, 0.1, 2 * kFrame);
    EXPECT_TRUE(Flashing());
    EXPECT_TRUE(lamp->IsLightOn());

    ASSERT_TRUE(RunUntil(1.0f, [&] { return !Flashing(); }));
    EXPECT_TRUE(lamp->IsLightOn()) << "the table light stays lit once lit";
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(BumperScriptTest, TwoQuickHitsPayTwiceAndTheFlashEndsAtTheFirstSwitchOff) {
    platform::Collider* collider = ball->GetComponent<platform::Collider>();
    bumper->OnCollisionEnter(ContactWith(collider, ball));
    const double first = platform::Time::time();
    std::vector<double> flash;
    bool last = Flashing();
    for (int frame = 1; frame <= 30; ++frame) {
        // The second hit arrives as a trigger and not as a collision; both routes count as a hit.
        if (frame == 4) bumper->OnTriggerEnter(*collider);  // 0.05 s after the first
        RunFrame();
        // Just the changes of the flash are recorded, so two entries mean one switch-on and one
        // switch-off.
        if (Flashing() != last) flash.push_back(platform::Time::time() - first);
        last = Flashing();
    }
    EXPECT_EQ(pinball->score, 150);
    EXPECT_EQ(hits, 2);
    // On 0.1 s after the first hit, off at the first switch-off 0.2 s after it; the second
    // switch-on and switch-off find the flash already on and already off.
    ASSERT_EQ(flash.size(), 2u);
    // The second hit, 0.05 s after the first, has its own switch-on due at 0.15 s and switch-off
    // at 0.25 s, and neither adds an entry.
    EXPECT_NEAR(flash[0], 0.1, kFrame);
    EXPECT_NEAR(flash[1], 0.2, kFrame);
}

TEST_F(BumperScriptTest, ABareBumperStillPushesRaisesItsEventAndPays) {
    bumper->lightBumper.reset();
    bumper->lightScript.reset();
    bumper->audioSourceCollision.reset();
    bumper->explosionTransform.reset();
    // Lamp, table light, sound and push centre are all unset by now, and the ball must still be
    // sent away along z.
    bumper->Bump(ball);
    RunSeconds(0.3f);
    EXPECT_GT(ball->velocity().z, 1.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(pinball->score, 75);
}

TEST_F(BumperScriptTest, APostPaysAtOnceLightsItsCircleAndPlaysItsTouch) {
    platform::SceneObject& post = runtime_.scene().CreateObject("Post", table);
    auto* cylinder = post.AddComponent<BumpCylinderScript>();
    auto* animator = post.AddComponent<platform::Animator>();
    // The animator needs the trigger declared, so that the post's touch has a parameter to set.
    animator->parameters.push_back({"touch", platform::AnimatorParameterType::Trigger});
    auto* circle = MakeLit("Circle").AddComponent<CircleLightScript>();
    circle->score = 5;
    cylinder->animator = animator;
    cylinder->circleLight = circle;
    RunFrame();

    cylinder->OnCollisionEnter(ContactWith(ball->GetComponent<platform::Collider>(), ball));
    // Read before another frame runs, so these 50 points are the post's own; the circle light's 5
    // arrive with the next frame.
    EXPECT_EQ(pinball->score, 50);
    EXPECT_TRUE(circle->lightOn);
    EXPECT_TRUE(animator->GetTrigger("touch"));
    RunFrame();
    EXPECT_EQ(pinball->score, 55) << "the circle light pays its own points as it lights";
}

}  // namespace
}  // namespace game::testing

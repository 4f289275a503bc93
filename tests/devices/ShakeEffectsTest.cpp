/*
 * Checks a camera shake, the button that goes with it and a following camera on a bare headless
 * runtime, without the full table. The fixture registers the game types, steps fixed frames of
 * 1/60 s and builds a camera whose shake events are counted. The shake tests let one frame pass,
 * start a shake, then step on and read the intensity, the pose and the Shaking flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/BtShakeScript.h"
#include "devices/CameraLerp.h"
#include "devices/CameraShakeScript.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Math.h"
#include "support/CaseName.h"
#include "support/HeadlessRuntime.h"
#include "table/PinballScript.h"

namespace game {
namespace {

using platform::Vector3;

class ShakeEffects : public ::testing::Test {
protected:
    ShakeEffects() : runtime_(testsupport::HeadlessOptions("shake-test")) { RegisterGameTypes(); }
    platform::Scene& scene() { return runtime_.scene(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(1.0f / 60.0f);
    }
    CameraShakeScript* Shaker(float intensity, float decay) {
        platform::SceneObject& eye = scene().CreateObject("Camera");
        // The tests measure the shake's displacement from this point.
        eye.transform().SetPosition({1, 2, 3});
        auto* shake = eye.AddComponent<CameraShakeScript>();
        shake->intensity = intensity;
        shake->decay = decay;
        shake->doShakeEvent.AddListener([this] { ++shakeEvents; });
        return shake;
    }
    platform::Runtime runtime_;
    int shakeEvents = 0;
};

// The expected number counts the frames that begin with an intensity above zero.
struct DecayCase {
    std::string name;
    float intensity;
    float decay;
    int shakenFrames;
};

class ShakeDecay : public ShakeEffects, public ::testing::WithParamInterface<DecayCase> {};

TEST_P(ShakeDecay, LastsAsManyFramesAsTheSubtractionsNeed) {
    const DecayCase& c = GetParam();
    CameraShakeScript* shake = Shaker(c.intensity, c.decay);
    Frames(1);
    shake->DoShake();
    EXPECT_EQ(shakeEvents, 1);
    int shaken = 0;
    // The limit of 20 frames lets a shake that does not stop fail the test instead of hanging it.
    for (int frame = 0; frame < 20 && shake->Shaking; ++frame) {
        // Read before the frame, because the frame moves the camera by up to this intensity and
        // then subtracts the decay.
        const float before = shake->currentIntensity();
        const Vector3 origin{1, 2, 3};
        Frames(1);
        if (before > 0.0f) {
            ++shaken;
            // The distance is taken from the starting position, so the offsets must not add up
            // from frame to frame.
            EXPECT_LE(glm::length(shake->transform().position() - origin), before + 1e-5f);
        }
    }
    EXPECT_EQ(shaken, c.shakenFrames);
    EXPECT_FALSE(shake->Shaking) << "turns false on the frame after the last shaken one";
}

// The first case is exact in binary: 0.5, 0.375, 0.25 and 0.125 make four frames and then zero. In
// the second, five subtractions of 0.1f leave a tiny positive rest, which costs a sixth frame.
INSTANTIATE_TEST_SUITE_P(Frames, ShakeDecay,
                         ::testing::Values(DecayCase{"exact quarters", 0.5f, 0.125f, 4},
                                           DecayCase{"tenths leave a remainder", 0.5f, 0.1f, 6}),
                         testsupport::CaseName());

TEST_F(ShakeEffects, WithoutDecayTheShakeNeverEnds) {
    CameraShakeScript* shake = Shaker(0.2f, 0.0f);
    Frames(1);
    shake->DoShake();
    // Five seconds of frames subtract nothing, so the intensity stays at its starting value.
    Frames(300);
    EXPECT_TRUE(shake->Shaking);
    EXPECT_FLOAT_EQ(shake->currentIntensity(), 0.2f);
}

TEST_F(ShakeEffects, ZeroIntensityMovesNothingButStillReports) {
    CameraShakeScript* shake = Shaker(0.0f, 0.1f);
    shake->transform().SetEulerAngles({10, 20, 0});
    const platform::Quaternion rotation = shake->transform().rotation();
    Frames(1);
    shake->DoShake();
    EXPECT_EQ(shakeEvents, 1);
    EXPECT_TRUE(shake->Shaking);
    // Starting the shake sets the flag even at zero intensity; the next frame finds nothing left
    // to shake and clears it.
    Frames(1);
    EXPECT_FALSE(shake->Shaking);
    EXPECT_EQ(shake->transform().position(), Vector3(1, 2, 3));
    EXPECT_LT(platform::math::Angle(shake->transform().rotation(), rotation), 1e-3f);
}

TEST_F(ShakeEffects, ANewShakeStartsFromTheDisplacedPose) {
    CameraShakeScript* shake = Shaker(0.5f, 0.125f);
    Frames(1);
    shake->DoShake();
    // Two frames bring the intensity from 0.5 down to 0.25.
    Frames(2);
    const Vector3 displaced = shake->transform().position();
    shake->DoShake();
    Frames(1);
    EXPECT_LE(glm::length(shake->transform().position() - displaced), 0.5f + 1e-5f);
    // The second start put the intensity back to 0.5 and one frame took off 0.125; going on from
    // 0.25 would have given 0.125.
    EXPECT_FLOAT_EQ(shake->currentIntensity(), 0.375f);
}

// The shake button follows Show only while the table allows shaking.
TEST_F(ShakeEffects, ShakeButtonFollowsShowOnlyWhileShakingIsAllowed) {
    auto* pinball = scene().CreateObject("Table").AddComponent<PinballScript>();
    platform::SceneObject& button = scene().CreateObject("ShakeButton");
    auto* bt = button.AddComponent<BtShakeScript>();
    bt->pinball = pinball;
    // A true result from GetTilt means that shaking is allowed.
    ASSERT_TRUE(pinball->GetTilt());
    bt->Show(false);
    EXPECT_FALSE(button.activeSelf());
    bt->Show(true);
    EXPECT_TRUE(button.activeSelf());

    pinball->SetTilt(false);
    bt->Show(false);
    EXPECT_TRUE(button.activeSelf()) << "left as it was";
    // Both directions are tried while shaking is not allowed: hiding a visible button above,
    // showing a hidden one here.
    button.SetActive(false);
    bt->Show(true);
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(ShakeEffects, LerpFollowerSettlesBehindItsOffsetFacingAlongIt) {
    platform::SceneObject& target = scene().CreateObject("Ball");
    target.transform().SetPosition({2, 0, 5});
    platform::SceneObject& follower = scene().CreateObject("Drone");
    auto* lerp = follower.AddComponent<CameraLerp>();
    lerp->target = &target;
    lerp->targetOffset = {0, 0.1f, -0.05f};
    Frames(600);
    // The resting place is nineteen offsets away from the target: (2, 0, 5) + 19 * (0, 0.1, -0.05)
    // = (2, 1.9, 4.05).
    const Vector3 settled = Vector3(2, 0, 5) + lerp->targetOffset * 19.0f;
    EXPECT_NEAR(follower.transform().position().x, settled.x, 1e-3f);
    EXPECT_NEAR(follower.transform().position().y, settled.y, 1e-3f);
    EXPECT_NEAR(follower.transform().position().z, settled.z, 1e-3f);
    const Vector3 facing = glm::normalize(lerp->targetOffset);
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(glm::dot(follower.transform().forward(), facing), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game

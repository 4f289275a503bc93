/*
 * Throws balls at the drop bank, the warp and the orbit gate of the loaded table and checks what
 * each hit does to the score, the alien's level and the cow count. The fixture base loads the
 * scene, SetUp waits for the first served ball, and each test then moves that ball with Throw and
 * advances frames with Run. Throw needs a ball in play, so the warp test waits for the ball to
 * come back before it throws again. The alien's level links the tests, since bank, warp and orbit
 * each raise it.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/AlienScript.h"
#include "devices/GateScript.h"
#include "devices/SliderCubeManagerScript.h"
#include "devices/SliderCubeScript.h"
#include "game/TableScene.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "support/CaseName.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace game::testing {
namespace {

using platform::Vector3;

// The real table, headless, with the devices found by their paths; balls are thrown by hand
// in the table's own frame (x across, z up the playfield).
class DevicesSceneTest : public TableSceneFixture {
protected:
    // A fatal failure here makes gtest skip the test body, so tests may rely on a loaded table
    // with one ball. The two device pointers are not checked here and may be null. The 4.5 seconds
    // are 270 frames, enough for the first serve.
    void SetUp() override {
        ASSERT_TRUE(loaded);
        ASSERT_NE(pinball, nullptr);
        bank = Get<SliderCubeManagerScript>("Table/Devices/DropBank");
        alien = Get<AlienScript>("Table/Devices/Alien");
        Run(4.5f);
        ASSERT_EQ(pinball->balls().size(), 1u);
    }

    // Returns null both when the path is missing and when the object lacks the component, so
    // callers assert on the result.
    template <class T>
    T* Get(const std::string& path) const {
        platform::SceneObject* object = runtime->scene().Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Puts the newest ball at `at` rolling with `velocity`.
    BallScript* Throw(const Vector3& at, const Vector3& velocity) {
        BallScript* ball = pinball->balls().back().get();
        ball->transform().SetPosition(pinball->transform().TransformPoint(at));
        auto* body = ball->GetComponent<platform::Rigidbody>();
        body->SetVelocity(pinball->transform().TransformDirection(velocity));
        // The same ball is thrown repeatedly, so spin left from the previous throw would otherwise
        // bend the next one.
        body->SetAngularVelocity(Vector3(0.0f));
        return ball;
    }
    Vector3 Local(const BallScript* ball) const {
        return pinball->transform().InverseTransformPoint(ball->transform().position());
    }

    SliderCubeManagerScript* bank = nullptr;
    AlienScript* alien = nullptr;
};

TEST_F(DevicesSceneTest, BallsKnockingDownTheBankPayOnceFeedTheAlienAndTheBlocksRise) {
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(alien, nullptr);
    int bankEvents = 0;
    bank->onAllSliderTouchedEvent.AddListener([&](int down) {
        ++bankEvents;
        EXPECT_EQ(down, 3);
    });
    // The x positions run in the order of the bank's sliders, so blocks[i] must strike sliders[i].
    const float blocks[] = {-1.15f, -0.4f, 0.35f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int before = pinball->score;
        Throw({blocks[i], 0.27f, -0.6f}, {0.0f, 0.0f, 9.0f});
        Run(0.3f);
        EXPECT_TRUE(bank->sliders[static_cast<std::size_t>(i)]->IsTouched());
        // A lower bound of 300, because the ball may score on other devices during the 18 frames
        // after the throw.
        EXPECT_GE(pinball->score - before, 250 + 50) << "the block and its lamp pay";
    }
    EXPECT_EQ(bankEvents, 1);
    EXPECT_EQ(alien->level(), 2) << "the bank feeds the alien two stages";
    Run(1.2f);
    for (const auto& slider : bank->sliders) EXPECT_FALSE(slider->IsTouched());
    // Counted again after the blocks have risen, so a rise that fired the event a second time
    // would show.
    EXPECT_EQ(bankEvents, 1);
}

TEST_F(DevicesSceneTest, TheWarpFeedsTheAlienAndTheSeventhStageTakesACow) {
    ASSERT_NE(alien, nullptr);
    Throw({-3.3f, 0.27f, 3.5f}, {0.0f, 0.0f, 3.0f});
    Run(0.3f);
    EXPECT_TRUE(pinball->balls().empty()) << "swallowed by the hole";
    EXPECT_EQ(alien->level(), 1);
    // Until this wait is over there is no ball on the table, and Throw or balls().back() would
    // have nothing to work on.
    Run(0.6f);
    ASSERT_EQ(pinball->balls().size(), 1u);
    const Vector3 arrived = Local(pinball->balls().back().get());
    EXPECT_NEAR(arrived.x, 3.3f, 0.4f) << "served again at the saucer";
    EXPECT_NEAR(arrived.z, -1.6f, 0.8f);
    Run(1.0f);
    EXPECT_GT(glm::length(Local(pinball->balls().back().get()) - arrived), 1.0f)
        << "the saucer throws it back into play";

    // Five calls take the level from 1 to 6, one short of the cow, so the second warp shot has to
    // supply the seventh stage itself.
    for (int stage = 2; stage <= 6; ++stage) alien->AddAlienRayLevel();
    EXPECT_EQ(pinball->numCow, 0);
    Throw({-3.3f, 0.27f, 3.5f}, {0.0f, 0.0f, 3.0f});
    Run(0.3f);
    EXPECT_EQ(alien->level(), 7);
    EXPECT_EQ(pinball->numCow, 1);
    // The label is read a few frames after the count changes, which leaves the UI time to follow.
    Run(0.1f);
    EXPECT_EQ(Get<platform::Text>("Table/UI/Cows")->text, "Cows 1");
}

struct OrbitCase {
    const char* name;
    bool shut;
};

class DevicesOrbitTest : public DevicesSceneTest,
                         public ::testing::WithParamInterface<OrbitCase> {};

// A ball thrown round the top of the arch, right to left, as a shot up the right side goes.
TEST_P(DevicesOrbitTest, TheOrbitGateLetsABallRoundTheArchOnlyWhileOpen) {
    auto* gate = Get<GateScript>("Table/Devices/OrbitGate");
    ASSERT_NE(gate, nullptr);
    if (GetParam().shut) {
        gate->CloseGate();
        Run(0.5f);
    }
    const int before = alien->level();
    Throw({-2.5f, 0.27f, 9.6f}, {-8.7f, 0.0f, -6.5f});
    Run(1.0f);
    // Compared with the level before the throw, so only a pass during this second counts: one
    // stage through the open gate, none past the shut one.
    EXPECT_EQ(alien->level() - before, GetParam().shut ? 0 : 1);
    // Holds in both cases: the open gate has to be closed again by the end of the ball's pass.
    EXPECT_FALSE(gate->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Gate, DevicesOrbitTest,
                         ::testing::Values(OrbitCase{"Open", false}, OrbitCase{"Shut", true}),
                         testsupport::CaseName{});

}  // namespace
}  // namespace game::testing

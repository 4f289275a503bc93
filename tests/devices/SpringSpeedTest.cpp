/*
 * Checks a spring whose pull grows while a button is held, and a switch between two gravity
 * settings. The spring tests press the button through scripted input, run frames one by one and
 * read the constant force that the spring writes. The gravity test needs no spring, so it uses the
 * table fixture itself and reads the global gravity and the captured log.
 */
#include <gtest/gtest.h>

#include "devices/SpeedScript.h"
#include "devices/SpringScript.h"
#include "platform/input/InputService.h"
#include "platform/physics/Physics.h"
#include "table/FlipperScript.h"
#include "table/TableFixture.h"

namespace game::testing {
namespace {

class SpringScriptTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& holder = runtime_.scene().CreateObject("Spring", table);
        holder.AddComponent<platform::Rigidbody>()->useGravity = false;
        force = holder.AddComponent<platform::ConstantForce>();
        spring = holder.AddComponent<SpringScript>();
        // The spring writes its pull into this component, where the tests read it.
        spring->constForce = force;
        RunFrame();
    }
    static platform::ScriptedInput& Scripted() {
        return platform::InputService::Current()->scripted();
    }

    platform::ConstantForce* force = nullptr;
    SpringScript* spring = nullptr;
};

TEST_F(SpringScriptTest, ButtonPullGrowsTheForceToItsLimitAndReleaseDropsItAtOnce) {
    ASSERT_TRUE(Scripted().PressButton("Fire1"));
    for (int frame = 1; frame <= 30; ++frame) {
        RunFrame();
        // The pull grows by 5 a frame: 95 at frame 19, 100 at frame 20, and it stays there up to
        // frame 30. It acts along -z, hence the minus sign below.
        const float expected = frame < 20 ? 5.0f * static_cast<float>(frame) : 100.0f;
        ASSERT_FLOAT_EQ(force->force.z, -expected) << "frame " << frame;
    }
    EXPECT_TRUE(spring->isThrowing);
    Scripted().ReleaseButton("Fire1");
    RunFrame();
    EXPECT_EQ(force->force, platform::Vector3(0.0f));
    EXPECT_FALSE(spring->isThrowing);
    // The stored pull is cleared too, so that the next press starts from zero again.
    EXPECT_EQ(spring->add, 0.0f);
}

TEST_F(SpringScriptTest, KeepsReactingWhilePaused) {
    pinball->PauseGame(true);
    Scripted().PressButton("Fire1");
    RunFrame();
    RunFrame();
    // Two frames give 2 * 5 = 10, the same as when the game is running.
    EXPECT_FLOAT_EQ(force->force.z, -10.0f);
    pinball->PauseGame(false);
}

TEST_F(SpringScriptTest, BlockFlippersReachesEveryFlipper) {
    auto* left = runtime_.scene().CreateObject("L", table).AddComponent<FlipperScript>();
    auto* right = runtime_.scene().CreateObject("R", table).AddComponent<FlipperScript>();
    spring->flippers = {left, right};
    spring->BlockFlippers(true);
    // Both flippers must be blocked here, and below neither may stay blocked.
    EXPECT_TRUE(left->blockTouch && right->blockTouch);
    spring->BlockFlippers(false);
    EXPECT_FALSE(left->blockTouch || right->blockTouch);
}

TEST_F(TableFixture, SpeedSwitchSetsEachGravityWithOneLogLine) {
    auto* speed = table->AddComponent<SpeedScript>();
    // Capture starts just before the first change, and the count below expects one line for each
    // of the two calls.
    platform::LogCapture log;
    speed->OnValueChange(true);
    EXPECT_EQ(platform::Physics::gravity(), platform::Vector3(0.0f, -85.0f, 0.0f));
    speed->OnValueChange(false);
    EXPECT_EQ(platform::Physics::gravity(), platform::Vector3(0.0f, -65.0f, 0.0f));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Physics.gravity:(0.00, -85.00, 0.00)"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Physics.gravity:(0.00, -65.00, 0.00)"));
    EXPECT_EQ(log.Count(platform::LogLevel::Info), 2);

    // The key flips between the two.
    speed->ToggleSpeed();
    // The last call left gravity at -65, so the first toggle goes to -85 and the second comes
    // back.
    EXPECT_EQ(platform::Physics::gravity().y, -85.0f);
    speed->ToggleSpeed();
    EXPECT_EQ(platform::Physics::gravity().y, -65.0f);
}

}  // namespace
}  // namespace game::testing

/*
 * Takes the gate through passes, requests and new games and checks its open flag, its events and
 * the angle of its flap. Closing changes the flag and raises the event at once, but the flap
 * swings after the delay; opening swings it without waiting. Flag and flap can therefore differ
 * for a while, so the tests check them separately and let time run in between. The fixture records
 * the events in order, true for opened and false for closed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "devices/GateScript.h"
#include "platform/tween/TweenPresets.h"
#include "table/TableFixture.h"

namespace game::testing {
namespace {

constexpr float kOpenAngle = 80.0f;

// A gate on the table whose flap swings closed from its open angle and back open in 0.2 s.
class GateScriptTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& holder = runtime_.scene().CreateObject("Gate", table);
        flap = &runtime_.scene().CreateObject("Flap", &holder);
        flap->transform().SetLocalEulerAngles({0.0f, kOpenAngle, 0.0f});
        auto* presets = flap->AddComponent<platform::TweenPresets>();
        presets->presets.push_back(Swing("shut", {0.0f, kOpenAngle, 0.0f}));
        presets->presets.push_back(Swing("swing", {0.0f, 0.0f, 0.0f}));
        gate = holder.AddComponent<GateScript>();
        gate->tweenObject = flap;
        gate->tweenNameClose = "shut";
        gate->tweenNameOpen = "swing";
        gate->openGateYAngle = kOpenAngle;
        gate->delay = 0.5f;
        gate->gateEvent.AddListener([this](bool opened) { events.push_back(opened); });
        ball = &runtime_.scene().CreateObject("Passer");
        passer = ball->AddComponent<platform::SphereCollider>();
        RunFrame();
    }

    // Swings from `from` back to where the flap stands when it starts.
    static platform::TweenPreset Swing(const char* name, platform::Vector3 from) {
        platform::TweenPreset preset;
        preset.name = name;
        preset.kind = platform::TweenKind::Rotate;
        // A tween of this mode ends at the pose the flap has when it starts, so the gate has to
        // put the flap at its new angle first: "shut" then runs from 80 to 0 and "swing" from 0 to
        // 80.
        preset.mode = platform::TweenMode::From;
        preset.vector = from;
        preset.duration = 0.2f;
        return preset;
    }

    float FlapAngle() const { return flap->transform().localEulerAngles().y; }

    GateScript* gate = nullptr;
    platform::SceneObject* flap = nullptr;
    platform::SceneObject* ball = nullptr;
    platform::SphereCollider* passer = nullptr;
    std::vector<bool> events;
};

TEST_F(GateScriptTest, ClosesTheDelayAfterTheBallPassesAndReportsAtOnce) {
    gate->OnTriggerEnter(*passer);
    EXPECT_FALSE(gate->isOpen());
    EXPECT_EQ(events, std::vector<bool>{false});
    // With a 0.5 s delay and a 0.2 s swing, the checks fall at 0.45 s before the swing, at 0.55 s
    // inside it and at 0.85 s after it.
    RunSeconds(0.45f);
    EXPECT_NEAR(FlapAngle(), kOpenAngle, 0.01f) << "the flap waits for the delay";
    RunSeconds(0.1f);
    EXPECT_GT(FlapAngle(), 1.0f) << "the closing swing has started from the open angle";
    EXPECT_LT(FlapAngle(), kOpenAngle);
    RunSeconds(0.3f);
    EXPECT_NEAR(FlapAngle(), 0.0f, 0.01f);

    // A closed gate ignores further passes.
    gate->OnTriggerEnter(*passer);
    RunSeconds(1.0f);
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_NEAR(FlapAngle(), 0.0f, 0.01f);
}

TEST_F(GateScriptTest, OpensOnRequestOnlyWhenClosed) {
    gate->OpenGate();
    EXPECT_TRUE(events.empty()) << "a gate starts open";
    gate->CloseGate();
    RunSeconds(1.0f);
    gate->OpenGate();
    EXPECT_TRUE(gate->isOpen());
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    // 0.3 s covers the swing but would be too short if the 0.5 s delay applied to opening as well.
    RunSeconds(0.3f);
    EXPECT_NEAR(FlapAngle(), kOpenAngle, 0.01f);
    gate->OpenGate();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(GateScriptTest, NewGameOpensAClosedGateAndLeavesAnOpenOneAlone) {
    RunSeconds(4.1f);
    ASSERT_EQ(probe->newGames, 1);
    EXPECT_TRUE(events.empty()) << "the first new game finds the gate open";
    gate->CloseGate();
    RunSeconds(1.0f);
    pinball->NewGame();
    EXPECT_TRUE(gate->isOpen());
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    RunSeconds(0.3f);
    EXPECT_NEAR(FlapAngle(), kOpenAngle, 0.01f);
}

TEST_F(GateScriptTest, ReopenedDuringTheDelayTheGateStillSwingsShutWhenItsTimeComes) {
    gate->CloseGate();
    RunSeconds(0.2f);
    gate->OpenGate();
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    // Opening does not cancel the waiting swing. It begins 0.5 s after CloseGate and ends at 0.7
    // s, before this check at 0.8 s, so the flap is shut while the flag says open.
    RunSeconds(0.6f);
    EXPECT_NEAR(FlapAngle(), 0.0f, 0.01f);
    EXPECT_TRUE(gate->isOpen());
    // Open in state, it closes again on the next pass.
    gate->OnTriggerEnter(*passer);
    EXPECT_EQ(events, (std::vector<bool>{false, true, false}));
}

TEST_F(GateScriptTest, DelayRunsInScaledTime) {
    platform::Time::SetTimeScale(0.5f);
    gate->CloseGate();
    // RunSeconds counts real time, so at half speed the 0.5 s delay lasts 1 s: at 0.9 s the flap
    // has not moved, at 1.1 s it has.
    RunSeconds(0.9f);
    EXPECT_NEAR(FlapAngle(), kOpenAngle, 0.01f);
    RunSeconds(0.2f);
    EXPECT_LT(FlapAngle(), kOpenAngle);
}

}  // namespace
}  // namespace game::testing

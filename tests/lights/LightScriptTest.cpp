/*
 * Checks a single lamp: its light, blink, lock, mission, payments and reset on a new game. The
 * fixture gives the on, off and locked states their own colours, and meshes for lit and unlit, so
 * a test can tell from the renderers which state is on show. Tests set the lamp's options, run a
 * frame, then call the lamp directly or send a collider into its trigger, and compare the light,
 * the lock and the controller's score. Timed behaviour is sampled once per frame, which is why
 * times are compared with a slack of a frame or two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LightsFixture.h"
#include "lights/LightScript.h"
#include "support/CaseName.h"

namespace game::testing {
namespace {

using platform::Color;
using platform::Vector3;

// A lamp with a lit mesh, an unlit mesh and a renderer of its own, each on/off colour distinct.
class LightScriptTest : public LightsFixture {
protected:
    // The lamp is a child of the table, where broadcasts reach it and it finds the controller that
    // keeps the score. The two flags leave out the child meshes or the lamp's own renderer. The
    // helpers below need the part they read: OwnColour() and GlowColour() the renderer,
    // LitColour() and LitShown() the lit mesh.
    LightScript* MakeLamp(const std::string& name, bool withMeshes = true,
                          bool withOwnRenderer = true) {
        platform::SceneObject& holder =
            withOwnRenderer ? MakeLit(name) : runtime_.scene().CreateObject(name, table);
        auto* lamp = holder.AddComponent<LightScript>();
        if (withMeshes) {
            lamp->lightOn = AddMesh(runtime_.scene().CreateObject("Lit", &holder));
            lamp->lightOff = AddMesh(runtime_.scene().CreateObject("Unlit", &holder));
        }
        lamp->colorEnabled = kGreen;
        lamp->colorDisabled = kBlue;
        lamp->lockedColor = kRed;
        return lamp;
    }

    static Color OwnColour(const LightScript* lamp) {
        return lamp->GetComponent<platform::Renderer>()->material()->color();
    }
    static Color LitColour(const LightScript* lamp) { return lamp->lightOn->material()->color(); }
    // The colour of the light the lamp sheds on the playfield around it.
    static Color GlowColour(const LightScript* lamp) {
        const auto* glow = lamp->GetComponent<platform::Renderer>()->material()->FindColor(
            platform::Name("_GlowColor"));
        // A material without the property reads as black, the same as a lamp that sheds no light.
        return glow ? glow->value : Color(0.0f);
    }
    static bool LitShown(const LightScript* lamp) { return lamp->lightOn->enabled(); }
    static bool UnlitShown(const LightScript* lamp) { return lamp->lightOff->enabled(); }

    // Calls the trigger hook with no physics step, so what the lamp does at once can be checked on
    // the next line.
    void Enter(LightScript* lamp) { lamp->OnTriggerEnter(Visitor()); }
};

TEST_F(LightScriptTest, StartsOffShowingTheUnlitMeshAndTheDarkColour) {
    LightScript* lamp = MakeLamp("Lamp");
    RunFrame();
    EXPECT_FALSE(lamp->IsLightOn());
    EXPECT_FALSE(LitShown(lamp));
    EXPECT_TRUE(UnlitShown(lamp));
    EXPECT_EQ(OwnColour(lamp), kBlue);
    // Converting to Vector3 drops alpha, so the check covers red, green and blue alone.
    EXPECT_EQ(Vector3(GlowColour(lamp)), Vector3(0.0f)) << "a dark lamp sheds no light";

    lamp->SetLightOn();
    EXPECT_TRUE(LitShown(lamp));
    EXPECT_FALSE(UnlitShown(lamp));
    EXPECT_EQ(OwnColour(lamp), kGreen);
    EXPECT_EQ(GlowColour(lamp), kGreen);
    lamp->ToogleLight();
    EXPECT_FALSE(lamp->IsLightOn());
    EXPECT_EQ(Vector3(GlowColour(lamp)), Vector3(0.0f));
}

TEST_F(LightScriptTest, BlinkThenStayOnTogglesTenTimesAndLightsAgainAfterOnePointOneSeconds) {
    LightScript* lamp = MakeLamp("Lamp");
    RunFrame();
    lamp->LightBlink(true);
    // Ten toggles and the later switch-on make eleven changes. The window runs 0.4 s past the last
    // one to show that nothing follows.
    const std::vector<double> changes = ChangeTimes(1.5f, [&] { return lamp->IsLightOn(); });
    // On at 0, off at 0.1, ... off at 0.9 (the tenth toggle), then on again at 1.1.
    ASSERT_EQ(changes.size(), 11u);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(changes[i], 0.1 * i, kFrame + 1.0 / 60.0) << i;
    // The tenth toggle leaves the lamp dark, so the final switch-on is a change of its own.
    EXPECT_NEAR(changes[10], 1.1, kFrame + 1.0 / 60.0);
    EXPECT_TRUE(lamp->IsLightOn());
    EXPECT_FALSE(lamp->IsInvoking("Blink"));
}

// The blink keeps its own on or off phase apart from the light. Three toggles leave that phase on
// while the end of the blink puts the lamp out. The next blink therefore opens with an off that
// shows no change, and lights the lamp at its second toggle, 0.1 s later.
TEST_F(LightScriptTest, BlinkParityCarriesOverSoAnOddBlinkMakesTheNextOneStartOff) {
    LightScript* lamp = MakeLamp("Lamp");
    lamp->blinkMaxTime = 0.3f;  // three toggles: on, off, on, then the end switches it off
    RunFrame();
    lamp->LightBlink(false);
    RunSeconds(0.6f);
    ASSERT_FALSE(lamp->IsLightOn());
    lamp->LightBlink(false);
    RunFrame();
    EXPECT_FALSE(lamp->IsLightOn()) << "the first toggle of the second blink switches off";
    RunSeconds(0.1f);
    EXPECT_TRUE(lamp->IsLightOn());
}

TEST_F(LightScriptTest, BlinkingLockLampPaysAtOnceThenLocksAtTheEndAndASecondPassClearsIt) {
    LightScript* lamp = MakeLamp("Lamp");
    // With useBlink the lock waits for the end of the blink; without it, as in the next test, the
    // lamp locks as the ball enters.
    lamp->useTrigger = lamp->useLock = lamp->useBlink = true;
    lamp->score = 10;
    lamp->scoreLock = 300;
    int triggers = 0;
    lamp->triggerEvent.AddListener([&] { ++triggers; });
    RunFrame();

    Enter(lamp);
    EXPECT_EQ(pinball->score, 10);
    EXPECT_EQ(triggers, 1);
    ASSERT_TRUE(RunUntil(1.5f, [&] { return lamp->locked; }));
    // The first pass paid 10 and the lock adds 300. The second pass below pays its 10 again but no
    // lock, which makes 320.
    EXPECT_EQ(pinball->score, 310);
    EXPECT_TRUE(lamp->IsLightOn());
    EXPECT_EQ(LitColour(lamp), kRed);
    RunSeconds(0.5f);
    EXPECT_TRUE(lamp->IsLightOn()) << "no blink runs on after the lock";

    Enter(lamp);
    EXPECT_EQ(pinball->score, 320);
    EXPECT_FALSE(lamp->locked);
    EXPECT_FALSE(lamp->IsLightOn());
    EXPECT_EQ(LitColour(lamp), kWhite);
    EXPECT_EQ(triggers, 2);
}

TEST_F(LightScriptTest, LockWithoutResetStaysAndPaysAgainOnEachSetLock) {
    LightScript* lamp = MakeLamp("Lamp");
    lamp->useTrigger = lamp->useLock = true;
    // Blocks ResetLock() and the clearing by a second pass, but not ForceReset().
    lamp->useResetLock = false;
    lamp->score = 1;
    lamp->scoreLock = 100;
    RunFrame();
    Enter(lamp);
    EXPECT_TRUE(lamp->locked);
    EXPECT_EQ(pinball->score, 101);
    Enter(lamp);
    EXPECT_TRUE(lamp->locked) << "a second pass cannot clear it";
    EXPECT_EQ(pinball->score, 102);
    lamp->ResetLock();
    EXPECT_TRUE(lamp->locked);
    // Locking a lamp that is already locked pays scoreLock again: 102 + 100 = 202.
    lamp->SetLock();
    EXPECT_EQ(pinball->score, 202);
    lamp->ForceReset();
    EXPECT_FALSE(lamp->locked);
}

TEST_F(LightScriptTest, SetLockWithoutUseLockClearsTheFlagAndPaysNothing) {
    LightScript* lamp = MakeLamp("Lamp");
    lamp->scoreLock = 100;
    // Set by hand to show that SetLock() without useLock also clears a flag that was already
    // there.
    lamp->locked = true;
    RunFrame();
    lamp->SetLock();
    EXPECT_FALSE(lamp->locked);
    EXPECT_FALSE(lamp->IsLightOn());
    EXPECT_EQ(pinball->score, 0);
}

// The three flags set up the lamp, and the rest must hold 1.5 s after the ball enters. The score
// tells which path paid: 7 would mean the ordinary trigger, 500 means the lock.
struct MissionCase {
    const char* name;
    bool useTrigger;
    bool useLock;
    bool missionRunning;
    // Expected after the ball enters.
    int score;
    bool complete;
    bool on;
    int missionEnds;
};

class MissionLampTest : public LightScriptTest,
                        public ::testing::WithParamInterface<MissionCase> {};

// useMission takes over the ball's entry: even with useTrigger set, neither the 7 points nor
// triggerEvent comes through. If a mission runs, the entry ends it, and useLock decides between
// 500 points with the lamp lit and no points with it dark. If none runs, the entry changes
// nothing.
TEST_P(MissionLampTest, MissionLampOnlyEverCompletesItsMission) {
    const MissionCase& c = GetParam();
    LightScript* lamp = MakeLamp("Lamp");
    lamp->useMission = true;
    lamp->useTrigger = c.useTrigger;
    lamp->useLock = c.useLock;
    lamp->score = 7;
    lamp->scoreLock = 500;
    int triggers = 0;
    int ends = 0;
    lamp->triggerEvent.AddListener([&] { ++triggers; });
    lamp->missionEndEvent.AddListener([&] { ++ends; });
    RunFrame();
    if (c.missionRunning) lamp->MissionStart();
    // Lets the ball arrive while the blink of a started mission is still under way.
    RunSeconds(0.35f);

    Enter(lamp);
    // Reaches 1.85 s after the mission started, late enough for a switch-on left pending by the
    // blink to show.
    RunSeconds(1.5f);
    EXPECT_EQ(pinball->score, c.score);
    EXPECT_EQ(triggers, 0);
    EXPECT_EQ(ends, c.missionEnds);
    EXPECT_EQ(lamp->IsMissionComplete(), c.complete);
    EXPECT_FALSE(lamp->IsMissionStart());
    EXPECT_EQ(lamp->IsLightOn(), c.on) << "the pending switch-on was cancelled";
}

INSTANTIATE_TEST_SUITE_P(Cases, MissionLampTest,
                         ::testing::Values(MissionCase{"no mission running, trigger set", true,
                                                       true, false, 0, false, false, 0},
                                           MissionCase{"running, lock pays and stays lit", true,
                                                       true, true, 500, true, true, 1},
                                           MissionCase{"running, without lock ends dark and unpaid",
                                                       false, false, true, 0, true, false, 1}),
                         testsupport::CaseName());

TEST_F(LightScriptTest, ResetAfterWaitSwitchesOffAfterEverySwitchOnIncludingBlinkToggles) {
    LightScript* lamp = MakeLamp("Lamp");
    lamp->resetAfterWait = true;
    lamp->waitForReset = 0.05f;
    RunFrame();
    lamp->SetLightOn();
    // The lamp is already lit when sampling begins, so the one change is the switch-off.
    const std::vector<double> alone = ChangeTimes(0.2f, [&] { return lamp->IsLightOn(); });
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NEAR(alone[0], 0.05, kFrame);

    // Each toggle that switches on is followed by its own switch-off well before the next one.
    lamp->blinkMaxTime = 0.6f;
    lamp->LightBlink(0.2f);
    const std::vector<double> blink = ChangeTimes(1.0f, [&] { return lamp->IsLightOn(); });
    ASSERT_GE(blink.size(), 4u);
    // Sampling starts with the lamp dark, so even entries are switch-ons and the entry after each
    // is its switch-off.
    EXPECT_NEAR(blink[1] - blink[0], 0.05, kFrame);
    EXPECT_NEAR(blink[3] - blink[2], 0.05, kFrame);
}

TEST_F(LightScriptTest, LampsWithoutMeshesOrOwnRendererStillSwitchAndLock) {
    LightScript* bare = MakeLamp("Bare", false, false);
    bare->useLock = true;
    bare->scoreLock = 5;
    LightScript* meshesOnly = MakeLamp("MeshesOnly", true, false);
    RunFrame();
    // The lock, the light state and the payment must all work with no renderer to show them, so
    // drawing has to stay optional on these paths.
    bare->SetLock();
    EXPECT_TRUE(bare->locked);
    EXPECT_TRUE(bare->IsLightOn());
    EXPECT_EQ(pinball->score, 5);
    bare->ForceReset();
    EXPECT_FALSE(bare->IsLightOn());
    meshesOnly->SetLightOn();
    EXPECT_TRUE(LitShown(meshesOnly));
}

TEST_F(LightScriptTest, NewGameCancelsTheBlinkClearsLockAndMissionAndRestartsStartOnLamps) {
    LightScript* lamp = MakeLamp("Lamp");
    lamp->useLock = true;
    LightScript* starter = MakeLamp("Starter");
    starter->startOn = true;
    RunFrame();
    EXPECT_TRUE(starter->IsLightOn());
    lamp->SetLock();
    // Starts a blink that would end by switching the lamp on; the broadcast comes 0.25 s in, with
    // that still pending.
    lamp->MissionStart();
    starter->SetLightOff();
    RunSeconds(0.25f);

    table->BroadcastMessage("PinballNewGame");
    // No frame runs between the broadcast and these checks, so the reset, including lighting
    // startOn lamps again, has to happen within the call.
    EXPECT_FALSE(lamp->locked);
    EXPECT_EQ(LitColour(lamp), kWhite);
    EXPECT_FALSE(lamp->IsMissionStart());
    EXPECT_TRUE(starter->IsLightOn());
    RunSeconds(1.5f);
    EXPECT_FALSE(lamp->IsLightOn()) << "neither the blink nor its switch-on ran on";
    EXPECT_FALSE(lamp->locked);
}

TEST_F(LightScriptTest, PayingWithNoControllerAboveIsReportedAndTheLampCarriesOn) {
    // Created without a parent, so there is no controller above it to take the payment.
    platform::SceneObject& loose = runtime_.scene().CreateObject("Loose");
    auto* lamp = loose.AddComponent<LightScript>();
    lamp->useTrigger = true;
    lamp->score = 10;
    RunFrame();
    // Opened after the first frame, so the count covers the entry alone: one failed payment, one
    // error.
    platform::LogCapture log;
    Enter(lamp);
    EXPECT_TRUE(lamp->IsLightOn());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
}

}  // namespace
}  // namespace game::testing

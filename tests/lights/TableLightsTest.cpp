#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "devices/BumperScript.h"
#include "game/TableScene.h"
#include "lights/LightArrowManager.h"
#include "lights/LightFlipperScript.h"
#include "lights/LightScript.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/CaseName.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace game::testing {
namespace {

using platform::Vector3;

// The real table, headless, one game under way; the ball is placed and thrown by the test.
class TableLightsTest : public TableSceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(loaded);
        ASSERT_NE(pinball, nullptr);
        Run(4.5f);
        ASSERT_EQ(pinball->life, 1);
        ASSERT_FALSE(pinball->balls().empty());
    }

    template <class T>
    T& Find(const std::string& path) const {
        platform::SceneObject* found = runtime->scene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found->GetComponent<T>();
    }
    platform::Rigidbody& Ball() const {
        return *pinball->balls().back()->GetComponent<platform::Rigidbody>();
    }
    // Places the ball on the playfield at table-local (x, z), rolling at `velocity` (table-local).
    void Throw(float x, float z, Vector3 velocity) {
        const platform::Transform& table = pinball->transform();
        Ball().transform().SetPosition(table.TransformPoint({x, 0.27f, z}));
        Ball().SetVelocity(table.TransformDirection(velocity));
        Ball().SetAngularVelocity(Vector3(0.0f));
    }
    // Back to rest on the plunger, out of everything's way.
    void Park() {
        Ball().transform().SetPosition(
            runtime->scene().Find("Table/PlungerLane/BallStart")->transform().position());
        Ball().SetVelocity(Vector3(0.0f));
        Run(0.3f);
    }
};

struct KickCase {
    const char* name;
    const char* bumper;
    // Table-local approach direction and speed (units/s; 20 units/s is about 1 m/s).
    float dx;
    float dz;
    float speed;
};

class BumperKickTest : public TableLightsTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(BumperKickTest, ABallLeavesABumperOneToTwoMetresPerSecondFasterThanItCame) {
    const KickCase& c = GetParam();
    BumperScript& bumper = Find<BumperScript>(std::string("Table/Bumpers/") + c.bumper);
    const Vector3 centre =
        pinball->transform().InverseTransformPoint(bumper.transform().position());
    const float length = std::hypot(c.dx, c.dz);
    const Vector3 dir{c.dx / length, 0.0f, c.dz / length};
    int hits = 0;
    bumper.bumperTriggerEvent.AddListener([&] { ++hits; });
    // Start 1.6 units out (more than a frame's roll away), rolling straight at the centre.
    Throw(centre.x - dir.x * 1.6f, centre.z - dir.z * 1.6f, dir * c.speed);
    float before = 0.0f;
    for (int frame = 0; frame < 60 && hits == 0; ++frame) {
        before = std::hypot(BallVelocity().x, BallVelocity().z);
        runtime->app().RunFrame(1.0f / 60.0f);
    }
    ASSERT_EQ(hits, 1);
    // The rebound and the push (a step later) both land within a few frames of the contact.
    float after = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
        runtime->app().RunFrame(1.0f / 60.0f);
        after = std::max(after, std::hypot(BallVelocity().x, BallVelocity().z));
    }
    RecordProperty("added", std::to_string(after - before));
    EXPECT_GE(after - before, 20.0f) << "in " << before << " out " << after;
    EXPECT_LE(after - before, 40.0f) << "in " << before << " out " << after;
    // Away from the bumper, not along it.
    const Vector3 away = BallPosition() - centre;
    EXPECT_GT(std::hypot(away.x, away.z), 0.66f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BumperKickTest,
    ::testing::Values(KickCase{"slow from the left", "Bumper2", 1.0f, 0.0f, 10.0f},
                      KickCase{"one metre a second from the side", "Bumper0", 1.0f, 0.2f, 20.0f},
                      KickCase{"two metres a second from the right", "Bumper1", -1.0f, 0.3f,
                               40.0f}),
    testsupport::CaseName());

TEST_F(TableLightsTest, ABallLeftRestingOnABumperIsKickedOff) {
    BumperScript& bumper = Find<BumperScript>("Table/Bumpers/Bumper1");
    const Vector3 centre =
        pinball->transform().InverseTransformPoint(bumper.transform().position());
    // Dropped against its upper side, where gravity holds it on the bumper.
    Throw(centre.x, centre.z + 0.66f, Vector3(0.0f));
    Run(0.5f);
    const Vector3 away = BallPosition() - centre;
    EXPECT_GT(std::hypot(away.x, away.z), 1.0f);
}

TEST_F(TableLightsTest, AScriptedBallLocksALanePaysABumperAndCompletesAMission) {
    LightScript& laneLamp = Find<LightScript>("Table/LaneLights/Lamp1");
    LightArrowManager& arrows = Find<LightArrowManager>("Table/Arrows");
    EXPECT_FALSE(arrows.attractShowOn());
    Park();
    const int start = pinball->score;

    // Down through the middle top lane: the lane pays 500 and locks its lamp (25).
    Throw(-0.4f, 8.5f, {0.0f, 0.0f, -12.0f});
    Run(0.12f);
    Park();
    EXPECT_TRUE(laneLamp.locked);
    EXPECT_TRUE(laneLamp.IsLightOn());
    EXPECT_EQ(pinball->score - start, 525);

    // A flipper release moves the lock to a neighbour and pays the lock again.
    pinball->object().BroadcastMessage("FlipperMove", true);
    EXPECT_FALSE(laneLamp.locked);
    EXPECT_TRUE(Find<LightScript>("Table/LaneLights/Lamp2").locked ||
                Find<LightScript>("Table/LaneLights/Lamp0").locked);
    EXPECT_EQ(pinball->score - start, 550);

    // Into the lower bumper from the left: 75 a tenth of a second later, its cap lit.
    BumperScript& bumper = Find<BumperScript>("Table/Bumpers/Bumper2");
    LightScript& cap = Find<LightScript>("Table/Bumpers/Bumper2/Cap");
    int hits = 0;
    bumper.bumperTriggerEvent.AddListener([&] { ++hits; });
    Throw(-1.6f, 3.7f, {15.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 30 && hits == 0; ++frame) Run(1.0f / 60.0f);
    ASSERT_EQ(hits, 1);
    EXPECT_EQ(pinball->score - start, 550) << "nothing at the hit itself";
    Park();
    EXPECT_EQ(pinball->score - start, 625);
    EXPECT_TRUE(cap.IsLightOn());
    Run(0.2f);
    EXPECT_FALSE(cap.IsLightOn()) << "the cap glows only a moment";

    // A mission on an arrow: rolling over it pays 2500 and leaves it complete and dark.
    arrows.NewMission();
    LightScript* mission = nullptr;
    for (const auto& lamp : arrows.lightsArrow) {
        if (lamp->IsMissionStart()) mission = lamp.get();
    }
    ASSERT_NE(mission, nullptr);
    Run(1.3f);
    EXPECT_TRUE(mission->IsLightOn()) << "lit after its blink";
    const Vector3 at = pinball->transform().InverseTransformPoint(mission->transform().position());
    Throw(at.x, at.z - 0.5f, {0.0f, 0.0f, 10.0f});
    Run(0.1f);
    Park();
    EXPECT_TRUE(mission->IsMissionComplete());
    EXPECT_FALSE(mission->IsLightOn());
    EXPECT_EQ(pinball->score - start, 3125);

    // The other arrows carry the next missions; this one is never picked again this game.
    for (int round = 0; round < 3; ++round) {
        arrows.NewMission();
        for (const auto& lamp : arrows.lightsArrow) {
            if (lamp->IsMissionStart()) lamp->MissionEnd();
        }
    }
    arrows.NewMission();
    for (const auto& lamp : arrows.lightsArrow) {
        EXPECT_TRUE(lamp->IsMissionComplete());
        EXPECT_FALSE(lamp->IsMissionStart());
    }
}

TEST_F(TableLightsTest, AllThreeLanesLitPayTheBonusAndLightAMission) {
    LightArrowManager& arrows = Find<LightArrowManager>("Table/Arrows");
    Park();
    // The serve already lit a mission if the skill-shot lane saw the ball; clear the flags.
    arrows.ResetAllMission();
    const int start = pinball->score;
    for (int lane = 0; lane < 3; ++lane) {
        Find<LightScript>("Table/LaneLights/Lamp" + std::to_string(lane)).SetLock();
    }
    Run(0.05f);
    EXPECT_EQ(pinball->score - start, 3 * 25 + 5000);
    for (int lane = 0; lane < 3; ++lane) {
        EXPECT_FALSE(Find<LightScript>("Table/LaneLights/Lamp" + std::to_string(lane)).locked);
    }
    int running = 0;
    for (const auto& lamp : arrows.lightsArrow) running += lamp->IsMissionStart() ? 1 : 0;
    EXPECT_EQ(running, 1);
}

// A ball falling through the gap between the flippers, from above the flippers' tips.
class KickbackTest : public TableLightsTest {
protected:
    void FallThroughTheMiddle() {
        Park();
        Throw(-0.4f, -7.0f, {0.0f, 0.0f, -8.0f});
    }
};

TEST_F(KickbackTest, FiredAsTheBallMeetsItTheKickbackSendsItBackUpTheTable) {
    FallThroughTheMiddle();
    const int life = pinball->life;
    for (int frame = 0; frame < 120 && BallPosition().z > -8.75f; ++frame) {
        runtime->app().RunFrame(1.0f / 60.0f);
    }
    ASSERT_LE(BallPosition().z, -8.75f);
    runtime->scripted().PressButton("Fire1");
    Run(0.25f);
    runtime->scripted().ReleaseButton("Fire1");
    float highest = BallPosition().z;
    for (int frame = 0; frame < 90; ++frame) {
        runtime->app().RunFrame(1.0f / 60.0f);
        highest = std::max(highest, BallPosition().z);
    }
    EXPECT_GT(highest, -4.0f) << "past the flippers and the slingshots";
    EXPECT_EQ(pinball->life, life);
}

TEST_F(KickbackTest, UnfiredItLetsTheBallRollOffAndDrain) {
    FallThroughTheMiddle();
    const int life = pinball->life;
    Run(3.0f);
    EXPECT_EQ(pinball->life, life + 1);
}

TEST_F(TableLightsTest, GSwitchesBetweenTheTablesGravityAndThreeQuartersOfIt) {
    const float fast = platform::Physics::gravity().y;
    runtime->scripted().TapKey(platform::Key::G);
    Run(0.05f);
    EXPECT_NEAR(platform::Physics::gravity().y, 0.75f * fast, 1.0f);
    runtime->scripted().TapKey(platform::Key::G);
    Run(0.05f);
    EXPECT_EQ(platform::Physics::gravity().y, fast);
}

TEST_F(TableLightsTest, AttractShowsRunBetweenGamesOnly) {
    LightArrowManager& arrows = Find<LightArrowManager>("Table/Arrows");
    LightFlipperScript& lanes = Find<LightFlipperScript>("Table/LaneLights");
    EXPECT_FALSE(arrows.IsInvoking("LightsOn"));
    EXPECT_FALSE(lanes.IsInvoking("LightsOn"));
    pinball->RemoveLife();
    pinball->RemoveLife();
    pinball->RemoveLife();
    ASSERT_TRUE(pinball->IsGameOver());
    EXPECT_TRUE(arrows.IsInvoking("LightsOn"));
    EXPECT_TRUE(lanes.IsInvoking("LightsOn"));
    pinball->NewGame();
    EXPECT_FALSE(arrows.IsInvoking("LightsOn"));
    EXPECT_FALSE(lanes.IsInvoking("LightsOn"));
}

}  // namespace
}  // namespace game::testing

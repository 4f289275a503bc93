/*
 * Exercises a teleport that takes a ball off the table and, about half a second later, has the
 * controller serve a new one at a destination object. The fixture wires a hole, a saucer and a
 * kicker to the shared table and waits for the first ball. Most tests then call the trigger
 * handlers by hand and step the clock, so removal can be checked at once and the return after the
 * delay. One test lets a ball fall into a real trigger volume instead, and the last leaves out the
 * controller or the destination.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/SensorPushScript.h"
#include "devices/TeleportScript.h"
#include "support/CaseName.h"
#include "table/TableFixture.h"
#include "table/TableTestSupport.h"

namespace game::testing {
namespace {

using platform::Vector3;

// A teleport on the table sending balls to a saucer far from the start, with a game running.
class TeleportScriptTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& hole = runtime_.scene().CreateObject("Hole", table);
        hole.transform().SetPosition({-30.0f, 0.0f, 0.0f});
        teleport = hole.AddComponent<TeleportScript>();
        teleport->pinball = pinball;
        teleport->audioDrop = AddSound(hole, "HoleDrop");
        teleport->audioPush = AddSound(hole, "HolePush");
        saucer = &runtime_.scene().CreateObject("Saucer", table);
        saucer->transform().SetPosition({30.0f, 5.0f, -2.0f});
        kicker = saucer->AddComponent<SensorPushScript>();
        // Starts off, so a test that finds it on knows the teleport switched it on.
        kicker->sensorEnabled = false;
        teleport->positionTo = saucer;
        teleport->sensorPush = kicker;
        RunSeconds(4.1f);  // the first game serves a ball
    }

    // The list must not be empty, since back() on an empty one is undefined. A served ball goes to
    // the end, so the result changes after each serve; keep the pointer if the older ball is still
    // needed.
    BallScript* Newest() const { return pinball->balls().back().get(); }
    static platform::Collider& ColliderOf(const BallScript* ball) {
        return *ball->GetComponent<platform::Collider>();
    }
    // World-space vector from the saucer to the ball.
    Vector3 Offset(const BallScript* ball) const {
        return ball->transform().position() - saucer->transform().position();
    }

    TeleportScript* teleport = nullptr;
    platform::SceneObject* saucer = nullptr;
    SensorPushScript* kicker = nullptr;
};

TEST_F(TeleportScriptTest, TheControllerRemovesTheBallAndServesOneAtTheDestination) {
    ASSERT_EQ(pinball->balls().size(), 1u);
    BallScript* swallowed = Newest();
    teleport->OnTriggerEnter(ColliderOf(swallowed));
    // No frame has run since the call, so the object is only marked for destruction and the
    // pointer can still be read.
    EXPECT_TRUE(swallowed->object().destroyPending());
    EXPECT_TRUE(pinball->balls().empty());
    EXPECT_EQ(pinball->numberOfBallInPlayfield, 0);
    EXPECT_TRUE(kicker->sensorEnabled) << "the saucer is armed for the ball that comes back";
    EXPECT_EQ(PlaysOf("HoleDrop"), 1);

    // The two runs bracket the delay: nothing is back at 0.45 s, and the ball is there by 0.55 s.
    RunSeconds(0.45f);
    EXPECT_TRUE(pinball->balls().empty());
    EXPECT_EQ(PlaysOf("HolePush"), 0);
    RunSeconds(0.1f);
    ASSERT_EQ(pinball->balls().size(), 1u);
    EXPECT_EQ(pinball->numberOfBallInPlayfield, 1);
    // The ball may have been moving for up to 0.1 s by now, hence a tolerance rather than an exact
    // match.
    EXPECT_LT(glm::length(Offset(Newest())), 0.2f) << "served at the saucer";
    EXPECT_EQ(camera->target.get(), &Newest()->object());
    EXPECT_EQ(PlaysOf("HolePush"), 1);
    EXPECT_EQ(pinball->life, 1) << "a teleported ball is not a new ball of the game";
}

// extraBall is both the kind of ball sent in and the flag expected on the one that returns.
struct FlagCase {
    const char* name;
    bool extraBall;
};

class TeleportFlagTest : public TeleportScriptTest,
                         public ::testing::WithParamInterface<FlagCase> {};

TEST_P(TeleportFlagTest, TheBallComesBackAsWhatItWas) {
    if (GetParam().extraBall) {
        // The regular ball stays on the table here, so the extra one is the newest both before the
        // teleport and after its return.
        pinball->CreateExtraBallAtPosition(start);
        teleport->OnTriggerEnter(ColliderOf(Newest()));
    } else {
        teleport->OnTriggerEnter(ColliderOf(Newest()));
    }
    RunSeconds(0.6f);
    ASSERT_FALSE(pinball->balls().empty());
    EXPECT_EQ(Newest()->extraBall, GetParam().extraBall);
}

INSTANTIATE_TEST_SUITE_P(Flags, TeleportFlagTest,
                         ::testing::Values(FlagCase{"Regular", false}, FlagCase{"Extra", true}),
                         testsupport::CaseName{});

TEST_F(TeleportScriptTest, TwoBallsWithinTheDelayBothComeBackWithTheLaterFlag) {
    // Taken before the extra ball is created, because Newest() then means that one.
    BallScript* regular = Newest();
    pinball->CreateExtraBallAtPosition(start);
    BallScript* extra = Newest();
    teleport->OnTriggerEnter(ColliderOf(regular));
    RunSeconds(0.2f);
    teleport->OnTriggerEnter(ColliderOf(extra));
    EXPECT_TRUE(pinball->balls().empty());
    // Now 0.55 s after the first entry but 0.35 s after the second, so one ball is back. Another
    // 0.2 s makes it 0.75 s and 0.55 s, and both are.
    RunSeconds(0.35f);
    ASSERT_EQ(pinball->balls().size(), 1u);
    RunSeconds(0.2f);
    ASSERT_EQ(pinball->balls().size(), 2u);
    // The regular ball returns as an extra one too: the second entry, at 0.2 s, sets the flag
    // before the first serve at about 0.5 s reads it.
    EXPECT_TRUE(pinball->balls()[0]->extraBall);
    EXPECT_TRUE(pinball->balls()[1]->extraBall);
}

TEST_F(TeleportScriptTest, ABallTakenTwiceInOneStepCountsOnce) {
    BallScript* ball = Newest();
    teleport->OnTriggerEnter(ColliderOf(ball));
    // The ball is already leaving the table, so this call must neither lower the count to -1 nor
    // queue a second serve.
    teleport->OnTriggerEnter(ColliderOf(ball));
    EXPECT_EQ(pinball->numberOfBallInPlayfield, 0);
    RunSeconds(0.6f);
    EXPECT_EQ(pinball->balls().size(), 1u);
}

TEST_F(TeleportScriptTest, AnArrivalTeleportHoldsTheNewBallUntilSomethingLeavesIt) {
    // Sits on the first teleport's destination object, which is how a serve there comes to disable
    // it. It has no sounds or kicker, so it also covers a teleport without them.
    auto* back = saucer->AddComponent<TeleportScript>();
    back->pinball = pinball;
    back->positionTo = &teleport->object();
    teleport->OnTriggerEnter(ColliderOf(Newest()));
    RunSeconds(0.6f);
    EXPECT_TRUE(back->isTemporaryDisabled());
    BallScript* arrived = Newest();
    back->OnTriggerEnter(ColliderOf(arrived));
    EXPECT_FALSE(arrived->object().destroyPending()) << "not swallowed on arrival";

    // Leaving ends the hold, so the same ball is taken on its next entry.
    back->OnTriggerExit(ColliderOf(arrived));
    EXPECT_FALSE(back->isTemporaryDisabled());
    back->OnTriggerEnter(ColliderOf(arrived));
    EXPECT_TRUE(arrived->object().destroyPending());
    RunSeconds(0.6f);
    ASSERT_EQ(pinball->balls().size(), 1u);
    EXPECT_TRUE(teleport->isTemporaryDisabled()) << "the first one now holds the ball";
}

TEST_F(TeleportScriptTest, OtherObjectsAreIgnoredButTheirLeavingRearmsTheTeleport) {
    platform::SceneObject& stone = runtime_.scene().CreateObject("Stone");
    auto* collider = stone.AddComponent<platform::SphereCollider>();
    auto* back = saucer->AddComponent<TeleportScript>();
    back->pinball = pinball;
    back->positionTo = &teleport->object();
    teleport->OnTriggerEnter(ColliderOf(Newest()));
    RunSeconds(0.6f);
    ASSERT_TRUE(back->isTemporaryDisabled());

    back->OnTriggerEnter(*collider);
    EXPECT_EQ(PlaysOf("HoleDrop"), 1);
    // The exit handler does not ask what left: a stone without a BallScript ends the hold as a
    // ball would.
    back->OnTriggerExit(*collider);
    EXPECT_FALSE(back->isTemporaryDisabled());
}

TEST_F(TeleportScriptTest, ABallFallingIntoTheVolumeReappearsAtTheDestination) {
    platform::SceneObject& hole = teleport->object();
    // With the hole unscaled, the box below spans 1.5 to 2.5 units under the start, in the path of
    // a ball dropping from there.
    hole.transform().SetPosition(start->transform().position() - Vector3(0.0f, 2.0f, 0.0f));
    auto* volume = hole.AddComponent<platform::BoxCollider>();
    volume->size = {2.0f, 1.0f, 2.0f};
    volume->isTrigger = true;
    pinball->NewGame();
    RunSeconds(1.5f);
    EXPECT_EQ(PlaysOf("HoleDrop"), 1);
    ASSERT_EQ(pinball->balls().size(), 1u);
    // A wide bound, as the ball keeps falling after it is served.
    EXPECT_LT(glm::length(Offset(Newest())), 15.0f) << "falling from the saucer";
}

// Starts from the plain table, so each test decides which references the teleport lacks.
class TeleportMissingTest : public TableFixture {};

TEST_F(TeleportMissingTest, WithoutAControllerOrADestinationBallsRollOn) {
    // Must exist before the frames run, or the error logged during them would be missed.
    platform::LogCapture log;
    auto* teleport = runtime_.scene().CreateObject("Hole", table).AddComponent<TeleportScript>();
    teleport->positionTo = start;
    RunSeconds(4.1f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "TeleportScript pinball is null"));
    BallScript* ball = pinball->balls().back().get();
    teleport->OnTriggerEnter(*ball->GetComponent<platform::Collider>());
    EXPECT_FALSE(ball->object().destroyPending());

    // Now the other way round: the controller is set and only the destination is missing.
    teleport->pinball = pinball;
    teleport->positionTo = nullptr;
    teleport->OnTriggerEnter(*ball->GetComponent<platform::Collider>());
    EXPECT_FALSE(ball->object().destroyPending());
    EXPECT_EQ(pinball->balls().size(), 1u);
}

}  // namespace
}  // namespace game::testing

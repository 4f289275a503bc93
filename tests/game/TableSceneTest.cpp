/*
 * Plays the core rules of the table without its menus: draining balls to game over, raising
 * flippers by touch, launching with the plunger and keeping the best score. Each test builds its
 * own TableScene on the fixture's data directory, runs about 4.5 seconds until a ball is served,
 * then acts through scripted touches or direct calls and runs a few more frames before checking.
 * Touch positions are pixels on the 720 by 1280 screen that TableScene sets, with y growing
 * upward.
 */
#include <gtest/gtest.h>

#include "game/TableScene.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/score/ScoreCounter.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"
#include "table/BallScript.h"
#include "table/FlipperScript.h"
#include "table/PinballScript.h"
#include "table/PlungerScript.h"

namespace game::testing {
namespace {

// Counts the game-over broadcast as a device of the table hears it.
class GameOverListener : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "GameOverListener";
    static void Reflect(platform::TypeBuilder<GameOverListener>& t) {
        // The broadcast finds its receivers by this operation name, so the string has to match the
        // name that is sent; otherwise the count would stay at 0.
        t.Operation("PinballGameOver", &GameOverListener::PinballGameOver);
    }
    void PinballGameOver() { ++count; }
    int count = 0;
};

TEST_F(TableSceneTest, ThreeDrainsEndTheGameOnceWithTheFinalScore) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    // Added before the first frame, so no broadcast of the run can be missed.
    auto* listener = table.runtime->scene().Find("Table/Drain")->AddComponent<GameOverListener>();
    std::vector<std::pair<int, int>> ends;
    table.pinball->pinballGameoverEvent.AddListener(
        [&](int score, int cows) { ends.emplace_back(score, cows); });
    table.Run(4.5f);
    ASSERT_EQ(table.pinball->life, 1);
    table.pinball->AddScore(1234);
    table.pinball->AddCow(3);
    platform::SceneObject* drain = table.runtime->scene().Find("Table/Drain");
    for (int ball = 1; ball <= 3; ++ball) {
        // Also checks the serve: from the second round on, the ball must have been supplied within
        // the 0.2 seconds after the previous drain.
        ASSERT_FALSE(table.pinball->balls().empty()) << "ball " << ball;
        table.pinball->balls().back()->transform().SetPosition(drain->transform().position());
        table.Run(0.2f);
    }
    EXPECT_TRUE(table.pinball->IsGameOver());
    EXPECT_EQ(listener->count, 1);
    ASSERT_EQ(ends.size(), 1u);
    // Score and cows arrive exactly as added above, so draining a ball must not pay anything.
    EXPECT_EQ(ends[0], std::make_pair(1234, 3));
    // Game over locks the flippers until the next game.
    EXPECT_TRUE(table.flipper(false).blockTouch);
    table.pinball->NewGame();
    // Read without running a frame, so NewGame has to release the flippers itself and not on a
    // later update.
    EXPECT_FALSE(table.flipper(false).blockTouch);
}

TEST_F(TableSceneTest, TouchesInTheLowerQuartersRaiseTheirFlippers) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    // Set by hand so that the table takes touches even when the tests run on a desktop.
    table.pinball->isMobile = true;
    table.Run(4.5f);
    auto* left = table.runtime->scene()
                     .Find("Table/Flippers/FlipperLeft")
                     ->GetComponent<platform::HingeJoint>();
    auto* right = table.runtime->scene()
                      .Find("Table/Flippers/FlipperRight")
                      ->GetComponent<platform::HingeJoint>();
    ASSERT_NEAR(left->angle(), 0.0f, 1.0f);
    ASSERT_NEAR(right->angle(), 0.0f, 1.0f);

    table.input().BeginTouch(1, {100.0f, 100.0f});
    table.Run(0.15f);
    // The flippers mirror each other: the left one rises toward negative angles and the right one
    // toward positive.
    EXPECT_LT(left->angle(), -40.0f);
    EXPECT_NEAR(right->angle(), 0.0f, 1.0f);
    table.input().EndTouch(1);
    table.Run(0.3f);
    // The tolerance is 2 degrees here against 1 at rest before, because the flipper has just swung
    // back and may not have settled fully.
    EXPECT_NEAR(left->angle(), 0.0f, 2.0f);

    table.input().BeginTouch(2, {620.0f, 200.0f});
    table.Run(0.15f);
    EXPECT_GT(right->angle(), 40.0f);
    table.input().EndTouch(2);
    table.Run(0.3f);

    // A touch in the upper half raises nothing.
    table.input().BeginTouch(3, {100.0f, 1000.0f});
    table.Run(0.15f);
    EXPECT_NEAR(left->angle(), 0.0f, 2.0f);
    table.input().EndTouch(3);
    table.Run(0.1f);
}

TEST_F(TableSceneTest, PullAndReleaseLaunchesTheBallUpTheLaneAndTouchOnPlungerBlocksFlippers) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    table.pinball->isMobile = true;
    // Half a second longer than in the other tests, which gives the served ball time to come to
    // rest on the plunger.
    table.Run(5.0f);
    PlungerScript& plunger = *table.pinball->plungerScript;
    ASSERT_TRUE(plunger.plungerEnabled()) << "the served ball lands on the plunger";

    // The finger lands on the plunger where the camera sees it.
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The point is given in the plunger's own frame and projected by the camera, so the touch
    // still hits if the table or the camera is moved in the scene.
    const platform::Vector3 onScreen =
        camera->WorldToScreenPoint(plunger.transform().TransformPoint({0.0f, 0.25f, 0.35f}));
    table.input().BeginTouch(1, {onScreen.x, onScreen.y});
    table.Run(0.4f);
    EXPECT_TRUE(plunger.isThrowing);
    // The finger rests on the plunger, and without the block the same touch could also raise a
    // flipper.
    EXPECT_TRUE(table.flipper(false).blockTouch);
    EXPECT_TRUE(table.flipper(true).blockTouch);
    // The pull shows as the plunger being squashed along its z axis, so a small scale means that
    // it is drawn far back.
    EXPECT_LT(plunger.transform().localScale().z, 0.2f);

    table.input().EndTouch(1);
    table.Run(0.05f);
    EXPECT_FALSE(table.flipper(false).blockTouch);
    // With the ball gone from it the plunger is no longer enabled, so another pull has nothing to
    // launch.
    EXPECT_FALSE(plunger.plungerEnabled());
    // Measured three frames after the release, while the ball still has most of its launch speed;
    // z points up the playfield.
    EXPECT_GT(table.BallVelocity().z, 20.0f);
    table.Run(0.3f);
    EXPECT_GT(table.BallPosition().z, -2.0f) << "the ball is on its way up the lane";
}

TEST_F(TableSceneTest, BestScoreIsKeptUnderSumHsAcrossRuns) {
    {
        TableScene table(dataDir);
        ASSERT_TRUE(table.loaded);
        table.Run(4.5f);
        table.pinball->AddScore(500);
        // A negative amount must lower neither the stored best nor the running score, so both are
        // expected to stay at 500.
        table.pinball->AddScore(-100);
        EXPECT_EQ(platform::Settings::GetInt("sumHS"), 500);
        EXPECT_EQ(platform::ScoreCounter::Active()->score(), 500);
    }
    // The first table is already destroyed, so the best score has to come from the store; no
    // points are added in this run.
    TableScene again(dataDir);
    ASSERT_TRUE(again.loaded);
    // A few frames let the label pick up the loaded value before its text is compared.
    again.Run(0.1f);
    EXPECT_EQ(platform::ScoreCounter::Active()->bestScore(), 500);
    auto* best = again.runtime->scene().Find("Table/UI/Best")->GetComponent<platform::Text>();
    EXPECT_EQ(best->text, "500");
}

}  // namespace
}  // namespace game::testing

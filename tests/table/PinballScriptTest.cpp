/*
 * Plays a pinball game without a player and checks the controller's rules for serving, draining,
 * scoring, pausing and shaking. The fixture ties a drain to the controller, and a test drains a
 * ball by calling the drain's trigger handler directly instead of waiting for one to fall in. The
 * first ball comes four seconds into the game, so tests that need one run 4.1 seconds first. life
 * counts up, not down: it is 1 with the first ball in play and 4 once the third drain has ended
 * the game.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "devices/SensorEndScript.h"

namespace game::testing {
namespace {

using platform::LogCapture;
using platform::LogLevel;

class PinballScriptTest : public TableFixture {
protected:
    // Drains the newest ball the way the drain does.
    void Drain() {
        // back() on an empty list is undefined, so this check has to be fatal. It leaves only this
        // helper; the calling test goes on.
        ASSERT_FALSE(pinball->balls().empty());
        // The newest ball is the last in the list, so with several in play the earlier ones stay.
        platform::Collider* collider = pinball->balls().back()->GetComponent<platform::Collider>();
        drain->OnTriggerEnter(*collider);
        RunFrame();
    }

    void SetUp() override {
        drain = runtime_.scene().CreateObject("Drain", table).AddComponent<SensorEndScript>();
        drain->pinball = pinball;
        drain->onEnd.AddListener([this] { ++onEnd; });
        // Keeps the arguments of each call, so a test can check both that the event came once and
        // which totals it carried.
        pinball->pinballGameoverEvent.AddListener([this](int score, int cows) {
            gameOvers.push_back({score, cows});
        });
    }

    SensorEndScript* drain = nullptr;
    int onEnd = 0;
    std::vector<std::pair<int, int>> gameOvers;
};

TEST_F(PinballScriptTest, WaitsFourSecondsThenServesTheFirstBall) {
    // 3.9 and then 4.1 seconds lie on either side of the four second wait. Before it ends, life is
    // still 0 and no new game has been announced.
    RunSeconds(3.9f);
    EXPECT_EQ(pinball->life, 0);
    EXPECT_TRUE(pinball->balls().empty());
    EXPECT_EQ(probe->newGames, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(pinball->life, 1);
    ASSERT_EQ(pinball->balls().size(), 1u);
    EXPECT_EQ(pinball->numberOfBallInPlayfield, 1);
    EXPECT_EQ(probe->newGames, 1);
    // The ball appears at the start position with the identity rotation, under the parent,
    // and the camera follows it.
    platform::SceneObject& ball = pinball->balls()[0]->object();
    EXPECT_EQ(ball.parent(), balls);
    EXPECT_EQ(camera->target.get(), &ball);
    EXPECT_EQ(ball.name(), "Ball(Clone)");
}

TEST_F(PinballScriptTest, ThreeDrainsEndTheGameOnceWithScoreAndCows) {
    RunSeconds(4.1f);
    pinball->AddScore(75);
    pinball->AddCow(2);
    Drain();
    EXPECT_EQ(pinball->life, 2);
    EXPECT_EQ(onEnd, 1);
    Drain();
    EXPECT_EQ(pinball->life, 3);
    Drain();
    EXPECT_EQ(pinball->life, 4);
    // Three drains raise onEnd only twice, because the drain that ends the game raises the game
    // over instead.
    EXPECT_EQ(onEnd, 2);
    EXPECT_EQ(probe->gameOvers, 1);
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(gameOvers[0], std::make_pair(75, 2));
    EXPECT_TRUE(pinball->balls().empty());
    // The last served ball was counted, then swept away uncounted.
    EXPECT_EQ(pinball->numberOfBallInPlayfield, 1);
    // A second query neither broadcasts nor raises again.
    EXPECT_TRUE(pinball->IsGameOver());
    EXPECT_EQ(probe->gameOvers, 1);
    EXPECT_EQ(gameOvers.size(), 1u);
    // No ball after game over.
    pinball->CreateNewBall(false);
    EXPECT_TRUE(pinball->balls().empty());
}

TEST_F(PinballScriptTest, AddLifeGivesOneMoreBallAndRemoveLifeEndsTheGame) {
    RunSeconds(4.1f);
    Drain();
    Drain();
    // life is 3 here, so without this call the next drain would end the game, as it does after
    // three plain drains.
    pinball->AddLife();
    Drain();
    EXPECT_EQ(probe->gameOvers, 0);
    EXPECT_EQ(pinball->balls().size(), 1u);
    pinball->RemoveLife();
    pinball->RemoveLife();
    EXPECT_TRUE(pinball->IsGameOver());
    EXPECT_EQ(probe->gameOvers, 1);
}

TEST_F(PinballScriptTest, MultiballDrainServesNothing) {
    RunSeconds(4.1f);
    pinball->CreateExtraBallAtPosition(start);
    ASSERT_EQ(pinball->balls().size(), 2u);
    Drain();
    // Another ball is still in play, so the drain costs no life, and onEnd is not raised because
    // no new ball is served.
    EXPECT_EQ(pinball->life, 1);
    EXPECT_EQ(pinball->balls().size(), 1u);
    EXPECT_EQ(onEnd, 0);
}

TEST_F(PinballScriptTest, ExtraBallIsRedOnItsOwnMaterial) {
    RunSeconds(4.1f);
    pinball->CreateNewBallAtPosition(start, true);
    ASSERT_EQ(pinball->balls().size(), 2u);
    auto colorOf = [](const BallScript* ball) {
        return ball->GetComponent<platform::MeshRenderer>()->material()->color();
    };
    EXPECT_TRUE(pinball->balls()[1]->extraBall);
    EXPECT_EQ(colorOf(pinball->balls()[1].get()), platform::Color(1, 0, 0, 1));
    // Checking the extra ball alone would not be enough: on a shared material the first ball would
    // turn red with it.
    EXPECT_NE(colorOf(pinball->balls()[0].get()), platform::Color(1, 0, 0, 1));
}

TEST_F(PinballScriptTest, NewGameInTheMiddleResetsEverything) {
    RunSeconds(4.1f);
    pinball->AddScore(300);
    pinball->AddCow(1);
    Drain();
    pinball->NewGame();
    // One frame is enough for the new ball; the four second wait of the first game does not come
    // again.
    RunFrame();
    EXPECT_EQ(pinball->score, 0);
    EXPECT_EQ(pinball->numCow, 0);
    EXPECT_EQ(pinball->life, 1);
    EXPECT_EQ(pinball->balls().size(), 1u);
    EXPECT_EQ(pinball->numberOfBallInPlayfield, 1);
    EXPECT_EQ(probe->newGames, 2);
}

TEST_F(PinballScriptTest, ScoresReachTheOneListenerWhateverTheirSign) {
    std::vector<int> heard;
    pinball->SetScoreDelegate([&](int v) { heard.push_back(-1000 + v); });
    // Setting a delegate replaces the earlier one. The offset tells them apart: had the first been
    // kept, 75 would also be heard as -925.
    pinball->SetScoreDelegate([&](int v) { heard.push_back(v); });
    for (int points : {75, 0, -20}) pinball->AddScore(points);
    EXPECT_EQ(pinball->score, 55);
    EXPECT_EQ(heard, (std::vector<int>{75, 0, -20}));
}

TEST_F(PinballScriptTest, PauseTogglesBackToTheSavedTimeScale) {
    platform::Time::SetTimeScale(0.5f);
    // Awake runs again after the scale was changed, so that 0.5 is the value the controller saves
    // and later restores.
    pinball->Awake();
    pinball->PauseGame();
    EXPECT_TRUE(pinball->IsPause());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    pinball->PauseGame();
    EXPECT_FALSE(pinball->IsPause());
    EXPECT_EQ(platform::Time::timeScale(), 0.5f);
    // The system pausing the app pauses; regaining focus always resumes.
    pinball->OnApplicationPause(false);
    EXPECT_TRUE(pinball->IsPause());
    pinball->OnApplicationFocus(false);
    EXPECT_FALSE(pinball->IsPause());
    EXPECT_EQ(platform::Time::timeScale(), 0.5f);
}

TEST_F(PinballScriptTest, ShakeOnlyWithTilt) {
    RunSeconds(4.1f);
    pinball->CreateExtraBallAtPosition(start);
    RunFrame();
    auto speeds = [&] {
        std::vector<float> out;
        for (const auto& ball : pinball->balls()) {
            out.push_back(glm::length(ball->GetComponent<platform::Rigidbody>()->velocity()));
        }
        return out;
    };
    for (auto& ball : pinball->balls()) {
        // Stops the balls first, so that the speeds read below come from the shake alone.
        ball->GetComponent<platform::Rigidbody>()->SetVelocity(platform::Vector3(0.0f));
    }
    pinball->SetTilt(false);
    pinball->BallsShake();
    for (float speed : speeds()) EXPECT_LT(speed, 1e-4f);
    pinball->SetTilt(true);
    pinball->BallsShake();
    // Impulse (±force/2, 0, -force) on mass 4.
    const float expected = glm::length(platform::Vector3(10.0f, 0.0f, 20.0f)) / 4.0f;
    // With a force of 20 the impulse is (±10, 0, -20), about 22.36 long, which gives mass 4 a
    // speed of about 5.59. The length is the same for either sign of x, so the test need not know
    // which way a ball went.
    for (float speed : speeds()) EXPECT_NEAR(speed, expected, 0.05f);
}

TEST_F(PinballScriptTest, MissingVoiceIsReportedWithItsKey) {
    LogCapture log;
    pinball->PlayVoice("jackpot");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to find voice with key:jackpot"));
}

}  // namespace
}  // namespace game::testing

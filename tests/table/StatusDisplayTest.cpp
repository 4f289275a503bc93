/*
 * Drives the table's status displays (score, ball count, pause button, game-over panel and quit
 * key) through a live controller on a headless runtime, and checks the resulting text, alpha and
 * active flags. Each test hangs only the objects it needs under the table, then calls the
 * controller or sets its fields directly. Apart from the quit test, each runs one frame after
 * building and before its first check. Score changes are checked straight after the call, while
 * the ball count, panel and blink are checked after a further frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "TableTestSupport.h"
#include "platform/input/InputService.h"
#include "platform/score/ScoreCounter.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"
#include "table/AndroidQuitScript.h"
#include "table/ButtonPauseScript.h"
#include "table/UIGameOverScript.h"
#include "table/UILifeScript.h"
#include "table/UIScoreScript.h"

namespace game::testing {
namespace {

using platform::Settings;

class StatusDisplayTest : public TableFixture {
protected:
    // The label gets its own child object, so it can be switched off without its parent.
    platform::Text* AddLabel(platform::SceneObject& parent, const std::string& name) {
        return runtime_.scene().CreateObject(name, &parent).AddComponent<platform::Text>();
    }

    // The score display as the table has it: the counter facility and the script feeding it.
    void MakeScore() {
        platform::SceneObject& display = runtime_.scene().CreateObject("Score", table);
        counter = display.AddComponent<platform::ScoreCounter>();
        counter->allowNegative = true;
        scoreLabel = AddLabel(display, "ScoreLabel");
        bestLabel = AddLabel(display, "BestLabel");
        counter->scoreText = scoreLabel;
        counter->bestScoreText = bestLabel;
        auto* script = display.AddComponent<UIScoreScript>();
        script->pinballManager = pinball;
        // The object name is the key that PlaysOf looks up later, so both strings must match.
        script->audioSourceAddScore = AddSound(display, "ScoreSound");
    }

    // Fills fadeGroup and pauseLabel; PauseLabelShown dereferences the latter, so call this first.
    void MakePauseButton() {
        platform::SceneObject& button = runtime_.scene().CreateObject("PauseButton", table);
        fadeGroup = button.AddComponent<platform::FadeGroup>();
        pauseLabel = AddLabel(button, "PauseLabel");
        auto* script = button.AddComponent<ButtonPauseScript>();
        script->fadeGroup = fadeGroup;
        script->pinballScript = pinball;
        script->lblPause = pauseLabel;
    }

    bool PauseLabelShown() const { return pauseLabel->object().activeSelf(); }

    // Borrowed pointers into the scene. They stay null until MakeScore or MakePauseButton has run,
    // and each test starts with a new set.
    platform::ScoreCounter* counter = nullptr;
    platform::Text* scoreLabel = nullptr;
    platform::Text* bestLabel = nullptr;
    platform::FadeGroup* fadeGroup = nullptr;
    platform::Text* pauseLabel = nullptr;
};

TEST_F(StatusDisplayTest, PaymentAboveTheBestShowsAndStoresTheNewBest) {
    // The stored best is seeded before the display is built and the first frame runs, so the
    // opening label can already read 50.
    Settings::SetInt("sumHS", 50);
    MakeScore();
    RunFrame();
    EXPECT_EQ(scoreLabel->text, "0");
    EXPECT_EQ(bestLabel->text, "50");

    // No frame runs between the payment and the checks: labels, counter, setting and sound must
    // all be updated inside the AddScore call. 75 beats the stored 50, so both labels move.
    pinball->AddScore(75);
    EXPECT_EQ(scoreLabel->text, "75");
    EXPECT_EQ(bestLabel->text, "75");
    EXPECT_EQ(counter->bestScore(), 75);
    EXPECT_EQ(Settings::GetInt("sumHS"), 75);
    EXPECT_EQ(PlaysOf("ScoreSound"), 1);
}

TEST_F(StatusDisplayTest, PaymentsBelowTheBestOrNotPositiveKeepTheBest) {
    Settings::SetInt("sumHS", 50);
    MakeScore();
    RunFrame();
    pinball->AddScore(30);
    EXPECT_EQ(scoreLabel->text, "30");
    EXPECT_EQ(bestLabel->text, "50");
    EXPECT_EQ(Settings::GetInt("sumHS"), 50);
    EXPECT_EQ(PlaysOf("ScoreSound"), 1);

    // Neither payment may reach the counter or play the sound, so the display stays at 30 with one
    // play. The controller still adds them up: 30 + 0 - 5 gives the 25 checked below.
    for (int payment : {0, -5}) {
        SCOPED_TRACE(payment);
        pinball->AddScore(payment);
        EXPECT_EQ(scoreLabel->text, "30");
        EXPECT_EQ(counter->score(), 30);
        EXPECT_EQ(PlaysOf("ScoreSound"), 1);
    }
    // Only the controller's own score takes them.
    EXPECT_EQ(pinball->score, 25);
}

TEST_F(StatusDisplayTest, NewGameClearsTheRunningScoreAndKeepsTheBest) {
    Settings::SetInt("sumHS", 50);
    MakeScore();
    RunFrame();
    pinball->AddScore(75);
    pinball->NewGame();
    EXPECT_EQ(scoreLabel->text, "0");
    EXPECT_EQ(bestLabel->text, "75");
    EXPECT_EQ(Settings::GetInt("sumHS"), 75);
    // Counting restarts from zero, so the label reads 20 and not 95, and 20 is too low to disturb
    // the best of 75.
    pinball->AddScore(20);
    EXPECT_EQ(scoreLabel->text, "20");
    EXPECT_EQ(bestLabel->text, "75");
}

TEST_F(StatusDisplayTest, BallCounterReadsLifeOverMaxOrGameOverUntilTheNextGame) {
    platform::SceneObject& holder = runtime_.scene().CreateObject("Life", table);
    platform::Text* label = holder.AddComponent<platform::Text>();
    holder.AddComponent<UILifeScript>()->pinballManager = pinball;
    RunFrame();
    EXPECT_EQ(label->text, "Life 0/3");
    pinball->NewGame();
    RunFrame();
    EXPECT_EQ(label->text, "Life 1/3");
    // Both numbers are changed behind the label's back; it picks them up on the next frame.
    // Two-digit values also show that neither is padded or cut.
    pinball->maxLife = 12;
    pinball->life = 10;
    RunFrame();
    EXPECT_EQ(label->text, "Life 10/12");

    // The label's own query starts the game-over sequence.
    pinball->life = 13;
    // 13 is one past the maximum of 12, which turns the count into the game-over text.
    RunFrame();
    EXPECT_EQ(label->text, "Game Over");
    EXPECT_EQ(probe->gameOvers, 1);
    // The label asks again on this frame, yet the broadcast count must stay at 1: the sequence
    // runs once per game, not once per query.
    RunFrame();
    EXPECT_EQ(label->text, "Game Over");
    EXPECT_EQ(probe->gameOvers, 1);
    pinball->NewGame();
    RunFrame();
    // A new game resets the life to 1 but leaves the changed maximum of 12 alone.
    EXPECT_EQ(label->text, "Life 1/12");
}

// Full to clear over 15 frames of real time (0.25 s), then back, while the game clock stands.
float BlinkAlpha(int frameSincePause) {
    // Folds the frame number, counted from 1, into a cycle of 1 to 30: frame 30 stays 30 and frame
    // 31 becomes 1. Frame 5 gives 1 - 5/15 = 0.667, frame 15 gives 0, frame 20 gives 5/15 = 0.333
    // and frame 30 is back at 1.
    const int k = (frameSincePause - 1) % 30 + 1;
    return k <= 15 ? 1.0f - static_cast<float>(k) / 15.0f : static_cast<float>(k - 15) / 15.0f;
}

TEST_F(StatusDisplayTest, PauseShowsTheLabelAndBlinksTheButtonInRealTime) {
    MakePauseButton();
    RunFrame();
    EXPECT_FALSE(PauseLabelShown());
    EXPECT_EQ(fadeGroup->alpha, 1.0f);

    pinball->PauseGame(true);
    const double gameClock = platform::Time::time();
    // 45 frames cover one and a half cycles, so the fade down is seen starting a second time and
    // ends at alpha 0.
    for (int frame = 1; frame <= 45; ++frame) {
        RunFrame();
        SCOPED_TRACE(frame);
        EXPECT_TRUE(PauseLabelShown());
        EXPECT_NEAR(fadeGroup->alpha, BlinkAlpha(frame), 1e-3f);
    }
    // Exact equality is intended: a paused game clock must not advance at all, even though the
    // fade did.
    EXPECT_EQ(platform::Time::time(), gameClock);
}

TEST_F(StatusDisplayTest, UnpauseHidesTheLabelAtOnceAndEndsTheBlinkWithItsHalf) {
    MakePauseButton();
    RunFrame();
    pinball->PauseGame(true);
    for (int frame = 1; frame <= 5; ++frame) RunFrame();
    // Unpausing comes in the middle of the fade down, at alpha 0.667. The label goes at once, but
    // the alpha must keep following the curve to 0 at frame 15.
    pinball->PauseGame(false);
    for (int frame = 6; frame <= 15; ++frame) {
        RunFrame();
        SCOPED_TRACE(frame);
        EXPECT_FALSE(PauseLabelShown());
        EXPECT_NEAR(fadeGroup->alpha, BlinkAlpha(frame), 1e-3f);
    }
    // These 30 frames lead to frame 45, where a blink still running would be at alpha 0. Reading 1
    // therefore proves that it stopped and the button was left fully visible.
    RunSeconds(0.5f);
    EXPECT_EQ(fadeGroup->alpha, 1.0f);
    EXPECT_FALSE(PauseLabelShown());

    // The next pause blinks afresh.
    pinball->PauseGame(true);
    RunFrame();
    EXPECT_TRUE(PauseLabelShown());
    EXPECT_LT(fadeGroup->alpha, 1.0f);
}

TEST_F(StatusDisplayTest, GameOverPanelHidesOnPauseAndStaysHidden) {
    platform::SceneObject& panel = runtime_.scene().CreateObject("GameOverPanel", table);
    panel.AddComponent<UIGameOverScript>()->pinball = pinball;
    RunFrame();
    EXPECT_TRUE(panel.activeSelf());

    // At game over it is left as it is, and its query runs the game-over sequence.
    pinball->life = pinball->maxLife + 1;
    RunFrame();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(probe->gameOvers, 1);

    pinball->PauseGame(true);
    // The panel reacts to the pause on a frame, so one has to run before the check.
    RunFrame();
    EXPECT_FALSE(panel.activeSelf());
    pinball->PauseGame(false);
    pinball->NewGame();
    // Twelve frames of resumed play in a new game must not bring the panel back.
    RunSeconds(0.2f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(StatusDisplayTest, SecondBackKeyPressQuitsHoweverLateItComes) {
    runtime_.scene().CreateObject("Quit", table).AddComponent<AndroidQuitScript>();
    platform::ScriptedInput& input = platform::InputService::Current()->scripted();
    input.TapKey(platform::Key::Escape);
    // 120 frames pass between the presses, so the first one must neither quit by itself nor
    // expire. Running frames here also keeps the two taps apart as separate presses.
    RunSeconds(2.0f);
    EXPECT_FALSE(runtime_.app().quitRequested());
    input.TapKey(platform::Key::Escape);
    RunFrame();
    EXPECT_TRUE(runtime_.app().quitRequested());
}

}  // namespace
}  // namespace game::testing

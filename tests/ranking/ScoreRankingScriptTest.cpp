/*
 * Runs the ranking board in a headless runtime and follows a score from the end of a game to the
 * stored text. A test may first put a text under "RANKING", since the board loads it when it is
 * created; then it builds the board, adds a score, types a name and lets the entry end by
 * countdown or by closing the field. Results are read in four places: the records in memory, the
 * rows on screen, the stored text and the counts of the two events. Rows are checked only after a
 * further frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ranking/RankingRowHolder.h"
#include "ranking/ScoreRankingScript.h"
#include "support/HeadlessRuntime.h"

namespace game::testing {
namespace {

// Two distinct colours, so that a row's number label tells which rule coloured it.
const platform::Color kTop{1.0f, 0.8f, 0.0f, 1.0f};
const platform::Color kPlayer{0.2f, 1.0f, 0.4f, 1.0f};

// A ranking board built in code, loaded from whatever the store holds under "RANKING".
class ScoreRankingScriptTest : public ::testing::Test {
protected:
    // Settings and the time scale are static and outlive a test, so both are reset before a board
    // is built.
    ScoreRankingScriptTest() : runtime_(testsupport::HeadlessOptions("ranking-fixture")) {
        game::RegisterGameTypes();
        platform::Time::SetTimeScale(1.0f);
        platform::Settings::DeleteKey("RANKING");
    }

    platform::Scene& scene() { return runtime_.scene(); }
    // Runs whole frames of 1/64 s, a step that a float holds exactly, so the time adds up without
    // drift. The count is rounded: 2.1 s is 134.4 frames, so 134 run, which is just under 2.1 s.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64.0f + 0.5f); ++i) {
            runtime_.app().RunFrame(1.0f / 64.0f);
        }
    }

    platform::SceneObject& Label(platform::SceneObject& parent, const std::string& name) {
        platform::SceneObject& object = scene().CreateObject(name, &parent);
        object.AddComponent<platform::RectTransform>();
        object.AddComponent<platform::Text>();
        return object;
    }

    // Anything the board should load has to be stored before this call. The default countdown is 3
    // seconds.
    ScoreRankingScript& Build(int timerSeconds = 3, const std::string& fieldText = "") {
        platform::SceneObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        // The board copies this row for each record it shows, so the labels and the image have to
        // be hooked up to the holder here.
        platform::SceneObject& row = scene().CreateTemplate("Row");
        row.AddComponent<platform::RectTransform>();
        auto* holder = row.AddComponent<RankingRowHolder>();
        for (const char* part : {"Number", "Name", "Date", "Score"}) Label(row, part);
        holder->lblNumber = row.Find("Number")->GetComponent<platform::Text>();
        holder->lblUsername = row.Find("Name")->GetComponent<platform::Text>();
        holder->lblData = row.Find("Date")->GetComponent<platform::Text>();
        holder->lblScore = row.Find("Score")->GetComponent<platform::Text>();
        holder->imgCow = scene().CreateObject("Cow", &row).AddComponent<platform::Image>();

        // Built as a template, outside the running scene, so that the script does not start before
        // its references are set. Adopt() below puts it under the canvas and the frame after that
        // lets it start.
        platform::SceneObject& board = scene().CreateTemplate("Board");
        board.AddComponent<platform::RectTransform>();
        auto* ranking = board.AddComponent<ScoreRankingScript>();
        platform::SceneObject& field = Label(board, "Field");
        auto* input = field.AddComponent<platform::InputField>();
        input->textComponent = field.GetComponent<platform::Text>();
        input->text = fieldText;
        content = &scene().CreateObject("Rows", &board);
        ranking->txtUserName = input;
        ranking->lblUsernameTimer = Label(board, "Timer").GetComponent<platform::Text>();
        ranking->inputUsernameTimerSec = timerSeconds;
        ranking->rankingListContent = content;
        ranking->rankingRowTemplate = &row;
        ranking->topColor = kTop;
        ranking->playerColor = kPlayer;
        ranking->scoreRankingAddEvent.AddListener([this] { ++adds; });
        ranking->scoreRankingCompleteEvent.AddListener([this] { ++completes; });
        scene().Adopt(board, &canvas);
        Seconds(1.0f / 64.0f);
        return *ranking;
    }

    // The index has to be below content->childCount(); there is no check here.
    RankingRowHolder& RowAt(std::size_t index) {
        return *content->child(index).GetComponent<RankingRowHolder>();
    }
    // The fallback text tells a missing key apart from a stored empty text.
    std::string Stored() { return platform::Settings::GetString("RANKING", "<absent>"); }

    platform::Runtime runtime_;
    // Null until Build() has run.
    platform::SceneObject* content = nullptr;
    int adds = 0;
    int completes = 0;
};

TEST_F(ScoreRankingScriptTest, AtCreationItHidesLoadsAndStoresTheListNormalised) {
    platform::Settings::SetString("RANKING", "Low;d1;5;0\nBroken\nHigh+One;d2;900\n");
    ScoreRankingScript& ranking = Build();
    EXPECT_FALSE(ranking.object().activeSelf());
    // Creation alone rewrites the store: the broken line is gone, the higher score comes first and
    // its missing cow count is filled in as 0.
    EXPECT_EQ(Stored(), "High+One;d2;900;0\nLow;d1;5;0\n");
    ASSERT_EQ(content->childCount(), 2u);
    EXPECT_EQ(RowAt(0).lblUsername->text, "High One");
    EXPECT_EQ(RowAt(0).lblNumber->text, "1");
    EXPECT_EQ(RowAt(0).lblNumber->color, kTop);
}

TEST_F(ScoreRankingScriptTest, TheCountdownEndsTheEntryUnderTheTypedName) {
    ScoreRankingScript& ranking = Build(3);
    ranking.AddScoreRanking(4200, 2);
    EXPECT_TRUE(ranking.object().activeSelf());
    EXPECT_EQ(adds, 1);
    EXPECT_TRUE(ranking.txtUserName->isFocused());
    EXPECT_TRUE(platform::Input::textInputActive()) << "the on-screen keyboard is asked for";
    // Hands the text straight to the field. The name holds a semicolon, a percent sign and an
    // accented letter, so it tests the escaping as well.
    ranking.txtUserName->OnTextInput("Zoé; 100%");

    Seconds(2.1f);
    // About 2.09 s have passed, so the display has gone from 3 to 1. The next 64 frames take it
    // past 3 s, which ends the entry.
    EXPECT_EQ(ranking.lblUsernameTimer->text, "1");
    EXPECT_EQ(completes, 0);
    Seconds(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(ranking.txtUserName->isFocused());
    ASSERT_EQ(ranking.records().size(), 1u);
    EXPECT_EQ(ranking.records()[0].UserName, "Zoé; 100%");
    EXPECT_EQ(ranking.records()[0].NumCow, 2);
    const std::string stored = Stored();
    // The date between name and score comes from the clock, so only the 19 bytes before it and the
    // 8 bytes after it can be compared.
    EXPECT_EQ(stored.substr(0, 19), "Zo%c3%a9%3b+100%25;");
    EXPECT_EQ(stored.substr(stored.size() - 8), ";4200;2\n");
    Seconds(2.0f);
    EXPECT_EQ(ranking.lblUsernameTimer->text, "0") << "the countdown stopped at zero";
}

TEST_F(ScoreRankingScriptTest, AnEmptyNameIsEnteredAsPlayerAndHighlightedBelowTheTop) {
    platform::Settings::SetString("RANKING", "Best;d;9000;1\nPlayer;old;300;0\n");
    ScoreRankingScript& ranking = Build(0);
    ranking.AddScoreRanking(300, 0);
    Seconds(3.0f);
    EXPECT_EQ(completes, 0) << "a countdown from 0 never reaches 0";
    EXPECT_EQ(ranking.lblUsernameTimer->text, "-3");
    // With no countdown to end it, the entry is finished by closing the field. The name is still
    // empty, so "Player" is used.
    ranking.txtUserName->DeactivateInputField();
    EXPECT_EQ(completes, 1);
    Seconds(1.0f / 64.0f);
    ASSERT_EQ(content->childCount(), 3u);
    EXPECT_EQ(RowAt(0).lblNumber->color, kTop);
    // The highlight goes by name and score, not by which record was just added, so both Player
    // rows with 300 points get it.
    EXPECT_EQ(RowAt(1).lblNumber->color, kPlayer);
    EXPECT_EQ(RowAt(2).lblNumber->color, kPlayer) << "an earlier game with the same name and score";
    // The cow image shows only on rows whose record has at least one cow.
    EXPECT_TRUE(RowAt(0).imgCow->enabled());
    EXPECT_FALSE(RowAt(1).imgCow->enabled());
    EXPECT_EQ(RowAt(1).lblUsername->text, "Player");
}

TEST_F(ScoreRankingScriptTest, ATopEntryTakesTheTopColourAndOneBelowTheLimitIsKeptOnlyInMemory) {
    std::string text;
    // Ten records from 100 to 1000 points fill the list to its limit.
    for (int i = 1; i <= 10; ++i) {
        text.append("P").append(std::to_string(i)).append(";d;");
        text.append(std::to_string(i * 100)).append(";0\n");
    }
    platform::Settings::SetString("RANKING", text);
    ScoreRankingScript& ranking = Build();
    ranking.AddScoreRanking(5, 0);
    ranking.txtUserName->DeactivateInputField();
    Seconds(1.0f / 64.0f);
    // The score of 5 comes eleventh: it stays in memory, but gets no row and is not stored.
    EXPECT_EQ(ranking.records().size(), 11u);
    EXPECT_EQ(content->childCount(), 10u);
    EXPECT_EQ(Stored().find(";5;"), std::string::npos);

    ranking.AddScoreRanking(99999, 3);
    ranking.txtUserName->OnTextInput("Ace");
    ranking.txtUserName->DeactivateInputField();
    Seconds(1.0f / 64.0f);
    EXPECT_EQ(RowAt(0).lblUsername->text, "Ace");
    // The new record would also match the player rule, but in first place the top colour wins.
    EXPECT_EQ(RowAt(0).lblNumber->color, kTop);
    EXPECT_EQ(Stored().substr(0, 4), "Ace;");
}

TEST_F(ScoreRankingScriptTest, ASecondGameDuringEntryRestartsTheCountdownWithTheNewScore) {
    ScoreRankingScript& ranking = Build(3);
    ranking.AddScoreRanking(10, 0);
    Seconds(2.1f);
    ranking.AddScoreRanking(20, 1);
    // 4.2 s in all since the first call, yet only about 2.1 s since the second. Without a restart
    // the entry would have ended by now.
    Seconds(2.1f);
    EXPECT_EQ(completes, 0);
    Seconds(1.0f);
    EXPECT_EQ(completes, 1);
    // The first score of 10 leaves no record of its own; the second call replaces the entry still
    // being typed.
    ASSERT_EQ(ranking.records().size(), 1u);
    EXPECT_EQ(ranking.records()[0].ScoreValue, 20);
}

TEST_F(ScoreRankingScriptTest, ClearRankingLeavesNoRowsAndAnEmptyStoredText) {
    platform::Settings::SetString("RANKING", "A;d;1;0\n");
    ScoreRankingScript& ranking = Build();
    ranking.ClearRanking();
    Seconds(1.0f / 64.0f);
    EXPECT_EQ(content->childCount(), 0u);
    // The key stays in the store with an empty text, or the fallback "<absent>" would come back.
    EXPECT_EQ(Stored(), "");
}

}  // namespace
}  // namespace game::testing

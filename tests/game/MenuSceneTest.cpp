/*
 * Plays the menus over the loaded table by scripted taps, keys, typed text and focus changes, and
 * checks which panel is on top, the state of the game and what reaches the settings store.
 * MenuScene wraps the table scene: each action feeds the scripted input and then runs a few frames
 * so that the panels can react. Panels slide, so a test waits about half a second after a change
 * before it taps the next button. Tests of stored values end one scene in an inner block and start
 * a second on the same data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TableScene.h"
#include "devices/SpeedScript.h"
#include "game/GameTypes.h"
#include "panels/PanelStack.h"
#include "platform/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ranking/RankingRowHolder.h"
#include "ranking/ScoreRankingScript.h"
#include "table/AndroidQuitScript.h"
#include "table/PinballScript.h"

namespace game::testing {
namespace {

// The real table and its menus, headless, played through taps and keys.
class MenuScene : public TableScene {
public:
    explicit MenuScene(const std::string& dataDir) : TableScene(dataDir) {
        stack = runtime->scene().FindComponent<PanelStack>();
        ranking = runtime->scene().FindComponent<ScoreRankingScript>(true);
    }
    // The time scale is static and outlives the scene, so a test that ends with the game paused
    // would otherwise pass its stopped clock on to the next one.
    ~MenuScene() { platform::Time::SetTimeScale(1.0f); }

    // The path has to exist in the scene, because the result is a reference; a wrong path is
    // reported by name first.
    platform::SceneObject& Find(const std::string& path) {
        platform::SceneObject* found = runtime->scene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // A finger taps the middle of the object, as a player would.
    void Tap(const std::string& path) {
        // The centre is read once, before the press, so the target must have stopped moving: a
        // button still sliding in would leave the finger behind.
        const platform::Vector2 at = platform::ui::RectOf(Find(path)).center();
        runtime->scripted().BeginTouch(0, at);
        // Press and release each get three frames of their own, so the button sees the finger down
        // and then up rather than both at once.
        Run(0.05f);
        runtime->scripted().EndTouch(0);
        Run(0.05f);
    }
    void Key(platform::Key key) {
        runtime->scripted().TapKey(key);
        Run(0.05f);
    }
    std::string Top() { return stack->top() ? stack->top()->name() : "<none>"; }

    PanelStack* stack = nullptr;
    ScoreRankingScript* ranking = nullptr;
};

// Gives these tests a suite name of their own. gtest builds a new fixture for each test, so each
// starts with a fresh data directory and no stored options or records.
class MenuSceneTest : public TableSceneTest {};

TEST_F(MenuSceneTest, AGameOverWithATypedNameEndsOnTheRankingAndInTheStoreAndSurvivesARestart) {
    // Chosen to strain the record format: a letter outside ASCII, the semicolon that separates
    // fields, a space, a percent sign and a plus.
    const std::string name = "Zoé; 100%+";
    {
        MenuScene game(dataDir);
        ASSERT_TRUE(game.loaded);
        ASSERT_NE(game.ranking, nullptr);
        game.Run(1.0f);
        EXPECT_EQ(game.Top(), "MainMenu");
        game.Tap("Menus/MainMenu/Card/Play");
        game.Run(0.5f);
        EXPECT_EQ(game.Top(), "Play");
        EXPECT_EQ(game.pinball->life, 1) << "the play panel's arrival starts a game";

        game.pinball->AddScore(4321);
        game.pinball->AddCow(2);
        // Life starts at 1 and counts up, so three losses end the game without any ball having to
        // reach the drain.
        for (int ball = 0; ball < 3; ++ball) game.pinball->RemoveLife();
        game.Run(0.5f);
        EXPECT_TRUE(game.pinball->IsGameOver());
        EXPECT_EQ(game.Top(), "Ranking");
        // Fatal, because without focus the keys below would act on the table instead of going into
        // the name.
        ASSERT_TRUE(game.ranking->txtUserName->isFocused());
        EXPECT_TRUE(platform::Input::textInputActive());
        EXPECT_TRUE(game.Find("Menus/Ranking/Card/Board/Entry").activeInHierarchy());

        // Typed as a keyboard does, keys and text: N is part of the name, not a new game.
        game.Key(platform::Key::N);
        game.Key(platform::Key::P);
        EXPECT_TRUE(game.pinball->IsGameOver());
        EXPECT_FALSE(game.pinball->IsPause());
        game.runtime->scripted().Type(name);
        game.Run(0.1f);
        game.Key(platform::Key::Return);
        EXPECT_FALSE(game.Find("Menus/Ranking/Card/Board/Entry").activeSelf());
        EXPECT_TRUE(game.Find("Menus/Ranking/Card/Buttons").activeSelf());
        game.Run(0.1f);
        platform::SceneObject& rows = game.Find("Menus/Ranking/Card/Board/Rows");
        ASSERT_EQ(rows.childCount(), 1u);
        auto* row = rows.child(0).GetComponent<RankingRowHolder>();
        EXPECT_EQ(row->lblUsername->text, name);
        EXPECT_EQ(row->lblScore->text, "4321");
        EXPECT_TRUE(row->imgCow->enabled());
        EXPECT_EQ(row->lblNumber->color, game.ranking->topColor);
        const std::string stored = platform::Settings::GetString("RANKING");
        // The escaped name fills exactly 22 characters with its closing separator: é is the two
        // bytes c3 a9, the semicolon is %3b, the space becomes a plus, and so the real plus has to
        // be %2b. An unescaped semicolon would split the name into two fields.
        EXPECT_EQ(stored.substr(0, 22), "Zo%c3%a9%3b+100%25%2b;");
        // Score and cows end the line. Only the start and these last 8 characters are compared,
        // which leaves what lies between them open.
        EXPECT_EQ(stored.substr(stored.size() - 8), ";4321;2\n");

        // New game from the ranking: back to the play panel and a fresh game.
        game.Tap("Menus/Ranking/Card/Buttons/NewGame");
        game.Run(0.5f);
        EXPECT_EQ(game.Top(), "Play");
        EXPECT_FALSE(game.pinball->IsGameOver());
        EXPECT_EQ(game.pinball->score, 0);
    }
    // Built after the inner block has destroyed the first scene, so the record can come only from
    // the store.
    MenuScene again(dataDir);
    ASSERT_TRUE(again.loaded);
    again.Run(0.2f);
    ASSERT_EQ(again.ranking->records().size(), 1u);
    EXPECT_EQ(again.ranking->records()[0].UserName, name);
    // The row is there although the ranking has not been opened in this run.
    EXPECT_EQ(again.Find("Menus/Ranking/Card/Board/Rows").childCount(), 1u);
}

TEST_F(MenuSceneTest, ThePauseMenuFollowsThePauseOfAGameInPlayAndTheBackKeyResumes) {
    MenuScene game(dataDir);
    ASSERT_TRUE(game.loaded);
    game.Run(1.0f);
    game.Key(platform::Key::P);
    EXPECT_EQ(game.Top(), "MainMenu") << "no pause menu over the main menu";
    // Pressed a second time so that a pause set by the first press does not carry over into the
    // game started below.
    game.Key(platform::Key::P);

    game.Tap("Menus/MainMenu/Card/Play");
    game.Run(0.5f);
    game.Tap("Table/UI/PauseButton");
    EXPECT_TRUE(game.pinball->IsPause());
    EXPECT_EQ(game.Top(), "PauseMenu");
    game.Run(0.5f);
    // An anchor of 0 means fully in place. The slide therefore must not depend on the scaled game
    // time, or the panel would stay off screen for as long as the pause lasts.
    EXPECT_FLOAT_EQ(
        game.Find("Menus/PauseMenu").GetComponent<platform::RectTransform>()->anchorMin.x, 0.0f)
        << "the panel slides in while the game clock stands still";
    game.Tap("Menus/PauseMenu/Card/Options");
    game.Run(0.5f);
    EXPECT_EQ(game.Top(), "Options");
    game.Key(platform::Key::Escape);
    game.Run(0.5f);
    EXPECT_EQ(game.Top(), "PauseMenu");
    // Escape closes one panel at a time: leaving Options uncovers the pause menu and must not
    // resume the game.
    EXPECT_TRUE(game.pinball->IsPause());
    game.Tap("Menus/PauseMenu/Card/Resume");
    game.Run(0.5f);
    EXPECT_EQ(game.Top(), "Play");
    EXPECT_FALSE(game.pinball->IsPause());

    game.Key(platform::Key::P);
    game.Run(0.5f);
    EXPECT_EQ(game.Top(), "PauseMenu");
    game.Key(platform::Key::Escape);
    game.Run(0.1f);
    EXPECT_EQ(game.Top(), "Play");
    EXPECT_FALSE(game.pinball->IsPause());

    // Losing focus mid-game pauses it and brings the menu; coming back, the table's own rule
    // plays on and the menu leaves.
    // (The menu that just left must be out before it comes back.)
    game.runtime->scripted().Focus(false);
    game.Run(0.5f);
    EXPECT_TRUE(game.pinball->IsPause());
    EXPECT_EQ(game.Top(), "PauseMenu");
    game.runtime->scripted().Focus(true);
    game.Run(0.5f);
    EXPECT_FALSE(game.pinball->IsPause());
    EXPECT_EQ(game.Top(), "Play");
    // Escape was pressed twice in this test, each time with a panel to close, so neither press may
    // count toward quitting.
    EXPECT_FALSE(game.runtime->app().quitRequested());
}

TEST_F(MenuSceneTest, EscapeClosesPanelsWithoutCountingTowardQuitAndTwiceAtTheRootQuits) {
    MenuScene game(dataDir);
    ASSERT_TRUE(game.loaded);
    game.Run(0.5f);
    game.Tap("Menus/MainMenu/Card/Help");
    game.Run(0.5f);
    game.Tap("Menus/Help/Card/Rules");
    game.Run(0.5f);
    EXPECT_EQ(game.Find("Menus/Help/Popup/Box/Title").GetComponent<platform::Text>()->text,
              "Rules");
    // One press has to leave both the pop-up and Help, since the main menu is expected on top
    // straight afterwards.
    game.Key(platform::Key::Escape);
    game.Run(0.5f);
    EXPECT_EQ(game.Top(), "MainMenu");
    // The anchor is a fraction of the parent's height, so -1 places the pop-up one full height
    // below its resting place.
    EXPECT_FLOAT_EQ(
        game.Find("Menus/Help/Popup").GetComponent<platform::RectTransform>()->anchorMin.y, -1.0f)
        << "a pop-up left open closes with its panel";
    game.Key(platform::Key::Escape);
    EXPECT_FALSE(game.runtime->app().quitRequested()) << "the press that closed Help did not count";
    // Follows the previous press after only three frames, so the two count as a pair.
    game.Key(platform::Key::Escape);
    EXPECT_TRUE(game.runtime->app().quitRequested());
}

TEST_F(MenuSceneTest, OptionsDriveTheTableAndAreKeptInTheStore) {
    {
        MenuScene game(dataDir);
        ASSERT_TRUE(game.loaded);
        game.Run(0.5f);
        game.Tap("Menus/MainMenu/Card/Options");
        game.Run(0.5f);
        game.Tap("Menus/Options/Card/Speed");
        game.Tap("Menus/Options/Card/Shake");
        EXPECT_FALSE(game.Find("Table/Speed").GetComponent<SpeedScript>()->isFast());
        EXPECT_FALSE(game.pinball->GetTilt());
        // The fallback of 1 is the opposite of the expected 0, so a key that was never written
        // fails the check instead of passing by default.
        EXPECT_EQ(platform::Settings::GetInt("FastGame", 1), 0);
        EXPECT_EQ(platform::Settings::GetInt("ShakeAllowed", 1), 0);
    }
    MenuScene again(dataDir);
    again.Run(0.2f);
    EXPECT_FALSE(again.Find("Table/Speed").GetComponent<SpeedScript>()->isFast());
    EXPECT_FALSE(again.pinball->GetTilt()) << "the stored option reaches the table at start-up";
}

// Every button of every panel, with the panel in place, lies on the screen and is a finger's
// size on a phone; on a landscape desktop window it still fits.
TEST_F(MenuSceneTest, EveryButtonFitsThePhoneAndADesktopWindow) {
    MenuScene game(dataDir);
    ASSERT_TRUE(game.loaded);
    game.Run(0.1f);
    // Hides platform::Screen inside this test, which is why the call that sets the size is fully
    // qualified.
    struct Screen {
        int width;
        int height;
        // In pixels; used below as the least width as well as the least height.
        float minHeight;
    };
    for (const Screen screen : {Screen{1080, 1920, 110.0f}, Screen{1280, 720, 60.0f}}) {
        platform::Screen::SetSize(screen.width, screen.height);
        const platform::Rect whole = platform::Rect::MinMax(
            0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height));
        const char* panels[] = {"MainMenu", "PauseMenu",  "Options",
                                "Help",     "Help/Popup", "Ranking"};
        // Puts each panel at its full place by hand instead of opening it. This needs its own loop
        // before any measuring, because Help's children include the pop-up, whose buttons would
        // otherwise be measured where it waits off screen.
        for (const char* panel : panels) {
            auto* rect =
                game.Find(std::string("Menus/") + panel).GetComponent<platform::RectTransform>();
            rect->anchorMin = {0.0f, 0.0f};
            rect->anchorMax = {1.0f, 1.0f};
        }
        for (const char* panel : panels) {
            for (platform::Button* button : game.Find(std::string("Menus/") + panel)
                                                .GetComponentsInChildren<platform::Button>(true)) {
                // No frame runs between setting the anchors and this call, so no slide can move a
                // panel back and the rectangle follows from the new screen size and anchors alone.
                const platform::Rect r = platform::ui::RectOf(button->object());
                // Names the button and the screen size, since a bare failure inside three nested
                // loops would not tell which one is at fault.
                const std::string where = button->object().Path() + " at " +
                                          std::to_string(screen.width) + "x" +
                                          std::to_string(screen.height);
                EXPECT_GE(r.height, screen.minHeight) << where;
                EXPECT_GE(r.width, screen.minHeight) << where;
                EXPECT_GE(r.xMin(), whole.xMin()) << where;
                EXPECT_LE(r.xMax(), whole.xMax()) << where;
                EXPECT_GE(r.yMin(), whole.yMin()) << where;
                EXPECT_LE(r.yMax(), whole.yMax()) << where;
            }
        }
    }
}

}  // namespace
}  // namespace game::testing

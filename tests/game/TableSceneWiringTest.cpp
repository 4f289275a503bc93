/*
 * Loads the game's table scene and checks that its parts work together: scoring over several
 * games, the pause and the help line, the stacking of flat parts, the serve sound and the routing
 * of mouse presses. Each test builds its own TableScene and stops at once if it did not load. The
 * play tests first run some seconds of the game, then act through scripted keys and mouse or by
 * calling the pinball object, and run further frames before they read the result. The geometry
 * test needs no frames, because it only measures the renderers present after loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cameras/StandardCamera.h"
#include "devices/SensorEndScript.h"
#include "game/TableScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/score/ScoreCounter.h"
#include "platform/settings/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/CaseName.h"
#include "table/PlungerScript.h"

namespace game::testing {
namespace {

using platform::SceneObject;
using platform::Vector3;

// The best of 800, 1800 and 1200 is in the middle game, so the last game's score (1200) and the
// sum of all three (3800) would both give a wrong answer here.
TEST_F(TableSceneTest, EachGameStartsFromZeroAndTheBestIsTheBestSingleGame) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    table.Run(4.5f);
    auto* score = table.runtime->scene().Find("Table/UI/Score")->GetComponent<platform::Text>();
    for (int points : {800, 1800, 1200}) {
        SCOPED_TRACE(points);
        // Checked at the top of the loop so that it covers the first game as well as the ones
        // NewGame starts at the bottom.
        EXPECT_EQ(platform::ScoreCounter::Active()->score(), 0);
        EXPECT_EQ(score->text, "0");
        table.pinball->AddScore(points);
        for (int ball = 0; ball < 3; ++ball) {
            // Draining needs a ball in play, so the list is checked before each of the three
            // drains that end the game.
            ASSERT_FALSE(table.pinball->balls().empty());
            table.DrainBall();
        }
        ASSERT_TRUE(table.pinball->IsGameOver());
        table.pinball->NewGame();
        // The next pass reads the score text, so the new game gets a few frames first.
        table.Run(0.1f);
    }
    EXPECT_EQ(platform::Settings::GetInt("sumHS"), 1800);
    EXPECT_EQ(platform::ScoreCounter::Active()->bestScore(), 1800);
}

TEST_F(TableSceneTest, HelpLineIsBackAfterAPause) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    table.Run(4.5f);
    SceneObject* help = table.runtime->scene().Find("Table/UI/Help");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->activeInHierarchy());
    // The second round shows that the first pause left nothing behind. Both IsPause checks are
    // needed: if the key were ignored, the help line would stay active and the test would pass
    // without any pause.
    for (int round = 0; round < 2; ++round) {
        table.input().TapKey(platform::Key::P);
        table.Run(0.2f);
        ASSERT_TRUE(table.pinball->IsPause());
        table.input().TapKey(platform::Key::P);
        table.Run(0.2f);
        ASSERT_FALSE(table.pinball->IsPause());
        EXPECT_TRUE(help->activeInHierarchy()) << "after pause " << round + 1;
    }
}

// A drawn part's extent in the table's own frame.
struct Footprint {
    std::string path;
    // The box starts inside out, so the first point folded in replaces both bounds on each axis.
    Vector3 min{1e9f};
    Vector3 max{-1e9f};
    float area() const { return (max.x - min.x) * (max.z - min.z); }
    // Compares only x and z, the view from above, and leaves height to the caller. The comparisons
    // are strict, so parts that merely share an edge do not overlap: for x ranges 0 to 1 and 1 to
    // 2, the test 1 < 1 fails.
    bool Overlaps(const Footprint& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.z < other.max.z &&
               other.min.z < max.z;
    }
};

// Carries the eight corners of the renderer's local box through world space into the table's frame
// and grows an axis-aligned box around them. All eight are needed because a rotated part can have
// its extreme at any corner. The result may be larger than the part: a unit square turned 45
// degrees about y measures about 1.41 by 1.41, an area of 2.
Footprint FootprintOf(const platform::Renderer& renderer, const platform::Transform& table) {
    Footprint f;
    f.path = renderer.object().Path();
    const platform::Bounds local = renderer.localBounds();
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the counter choose the signs of x, y and z: corner 5, binary 101,
        // gives (1, -1, 1).
        const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                           (corner & 4) ? 1.0f : -1.0f);
        const Vector3 p = table.InverseTransformPoint(
            renderer.transform().TransformPoint(local.center + sign * local.extents));
        f.min = glm::min(f.min, p);
        f.max = glm::max(f.max, p);
    }
    return f;
}

// Flat parts lying on the playfield (inserts, lamps, the kicker hole, the painted bands) and
// the playfield itself: where two overlap, the smaller one's top face must stand clearly
// above the other's, or the two fight over the same depth (or the smaller one is hidden).
TEST_F(TableSceneTest, FlatPartsOnThePlayfieldStandClearOfWhatTheyLieOn) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    const platform::Transform& frame = table.pinball->transform();
    std::vector<Footprint> flat;
    for (const platform::Renderer* renderer : platform::Renderer::instances()) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        if (renderer->object().Path().rfind("Table/", 0) != 0) continue;
        const Footprint f = FootprintOf(*renderer, frame);
        const bool isSurface = f.path == "Table/Playfield/Surface";
        // A part counts as flat when it is thinner than 0.05 and its underside is below 0.05. The
        // surface is taken whatever its thickness, since the others lie on it.
        if (isSurface || (f.max.y - f.min.y < 0.05f && f.min.y < 0.05f)) flat.push_back(f);
    }
    const auto has = [&flat](const std::string& path) {
        return std::any_of(flat.begin(), flat.end(),
                           [&path](const Footprint& f) { return f.path == path; });
    };
    // Without these checks a renamed part or a changed limit could empty the list, and the loops
    // below would pass with nothing compared.
    ASSERT_TRUE(has("Table/Playfield/Surface"));
    ASSERT_TRUE(has("Table/Playfield/Meadow"));
    ASSERT_TRUE(has("Table/Kicker/Hole"));
    ASSERT_TRUE(has("Table/Inserts/ArrowR2"));
    for (const Footprint& upper : flat) {
        for (const Footprint& lower : flat) {
            // Each overlapping pair is compared once, with the smaller part as the upper one.
            // Parts of equal area are skipped in both orders, as neither can be called the
            // smaller.
            if (&upper == &lower || upper.area() >= lower.area() || !upper.Overlaps(lower)) {
                continue;
            }
            EXPECT_GE(upper.max.y, lower.max.y + 0.005f) << upper.path << " on " << lower.path;
        }
    }
}

TEST_F(TableSceneTest, ServeSoundWaitsWhileTheGameIsPaused) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    table.Run(4.5f);
    auto* drain = table.runtime->scene().Find("Table/Drain")->GetComponent<SensorEndScript>();
    ASSERT_NE(drain->audioSourceStart, nullptr);
    table.pinball->PauseGame(true);
    ASSERT_EQ(platform::Time::timeScale(), 0.0f);
    // The serve is requested while the time scale is 0, so the half second of frames that follows
    // adds no game time to its delay. After the pause the sound is still silent at 0.05 s and
    // playing by 0.15 s, which shows that the wait starts to count only then.
    drain->CreateNewBallInPlunger();
    table.Run(0.5f);
    EXPECT_FALSE(drain->audioSourceStart->isPlaying());
    table.pinball->PauseGame(false);
    table.Run(0.05f);
    EXPECT_FALSE(drain->audioSourceStart->isPlaying());
    table.Run(0.1f);
    EXPECT_TRUE(drain->audioSourceStart->isPlaying());
}

struct PointerCase {
    std::string name;
    bool overPauseButton;
    // GoogleTest finds this function by argument-dependent lookup and prints the case's name in
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }
};

class TablePointerTest : public TableSceneTest,
                         public ::testing::WithParamInterface<PointerCase> {};

// A click on the interface belongs to it: an armed plunger is not pulled and the camera does
// not orbit. The same click over the table does both.
TEST_P(TablePointerTest, MousePressReachesTheTableOnlyOffTheInterface) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    table.pinball->isMobile = false;
    table.Run(5.0f);
    PlungerScript& plunger = *table.pinball->plungerScript;
    // The plunger must be armed here, or the case over the button would find it not pulled for the
    // wrong reason.
    ASSERT_TRUE(plunger.plungerEnabled());
    auto* camera = table.runtime->scene().Find("Main Camera")->GetComponent<StandardCamera>();

    const platform::Rect button =
        platform::ui::RectOf(*table.runtime->scene().Find("Table/UI/PauseButton"));
    const platform::Vector2 where =
        GetParam().overPauseButton ? button.center() : platform::Vector2(360.0f, 640.0f);
    table.input().MoveMouse(where);
    table.Run(0.1f);
    // Read after the pointer has reached its place, so that only the press and the drag can
    // account for a change.
    const float yaw = camera->orbit.yRotation;
    table.input().PressMouseButton(0);
    table.Run(0.1f);
    // Dragging with the button held orbits the camera round the ball.
    for (int step = 1; step <= 6; ++step) {
        // Six steps take the pointer 48 units along -x and 24 along -y from the press point.
        table.input().MoveMouse(where + platform::Vector2(-8.0f * step, -4.0f * step));
        table.Run(1.0f / 60.0f);
    }
    EXPECT_EQ(plunger.isThrowing, !GetParam().overPauseButton);
    EXPECT_EQ(camera->orbit.yRotation != yaw, !GetParam().overPauseButton);
    // The pointer returns to the press point so that press and release land on the same spot, as
    // in a click. Over the button this has to pause the game, elsewhere it must not.
    table.input().MoveMouse(where);
    table.input().ReleaseMouseButton(0);
    table.Run(0.1f);
    EXPECT_EQ(table.pinball->IsPause(), GetParam().overPauseButton);
}

INSTANTIATE_TEST_SUITE_P(Pointer, TablePointerTest,
                         ::testing::Values(PointerCase{"OverThePauseButton", true},
                                           PointerCase{"OverTheTable", false}),
                         testsupport::CaseName());

}  // namespace
}  // namespace game::testing

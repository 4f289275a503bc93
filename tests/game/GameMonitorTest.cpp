/*
 * Checks that the run monitor counts a ball's life correctly when the warp takes the ball off the
 * table and brings it back. MonitoredTable adds a GameMonitor to the loaded scene before any frame
 * runs, so the first serve is seen too, and collects its printed lines. The tests swallow the
 * ball, let time pass, and compare the monitor's figures with the number of lines of each kind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/TeleportScript.h"
#include "game/GameMonitor.h"
#include "game/TableScene.h"
#include "platform/core/Scene.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace game::testing {
namespace {

// The real table with the run monitor beside it, its lines kept.
class MonitoredTable : public TableScene {
public:
    explicit MonitoredTable(const std::string& dataDir) : TableScene(dataDir) {
        // After a failed load the monitor and warp stay null, so tests assert on loaded before
        // they use either.
        if (!loaded || !pinball) return;
        platform::Scene& scene = runtime->scene();
        monitor = scene.CreateObject("Monitor").AddComponent<GameMonitor>();
        monitor->pinball = pinball;
        monitor->drain = scene.Find("Table/Drain");
        // The printer captures this, so the table must stay where it was built while the monitor
        // can still print.
        monitor->SetPrinter([this](const std::string& line) { lines.push_back(line); });
        warp = scene.Find("Table/Devices/Warp");
    }

    int Lines(const std::string& start) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            // rfind with position 0 can match only at the start, which makes this a prefix test: a
            // line with the text further in is not counted.
            return line.rfind(start, 0) == 0;
        }));
    }
    // Drops the ball into the warp's hole and waits until the warp has taken it.
    void Swallow() {
        pinball->balls().back()->transform().SetPosition(warp->transform().position());
        Run(0.1f);
    }

    GameMonitor* monitor = nullptr;
    platform::SceneObject* warp = nullptr;
    std::vector<std::string> lines;
};

TEST_F(TableSceneTest, AWarpedBallIsOneServedBallWithOneDrain) {
    MonitoredTable table(dataDir);
    ASSERT_TRUE(table.loaded);
    ASSERT_NE(table.warp, nullptr);
    table.Run(4.5f);
    ASSERT_EQ(table.monitor->figures().balls, 1);
    for (int pass = 1; pass <= 2; ++pass) {
        table.Swallow();
        ASSERT_TRUE(table.pinball->balls().empty()) << "pass " << pass;
        // Proves that the warp took the ball, since an empty ball list alone could also mean that
        // it drained.
        EXPECT_EQ(table.warp->GetComponent<TeleportScript>()->ballsSwallowed(), pass);
        table.Run(1.0f);
        ASSERT_EQ(table.pinball->balls().size(), 1u) << "pass " << pass;
    }
    EXPECT_EQ(table.monitor->figures().balls, 1);
    EXPECT_EQ(table.Lines("drain:"), 0);
    EXPECT_EQ(table.Lines("ball served:"), 1);

    table.DrainBall();
    table.Run(0.2f);
    EXPECT_EQ(table.Lines("drain:"), 1);
    // The next ball is served; the first one's life ran from its serve through both warps.
    EXPECT_EQ(table.monitor->figures().balls, 2);
    // The two passes alone last 2 × (0.1 + 1.0) = 2.2 seconds, so a life counted afresh from the
    // last warp would fall short of 2.0.
    EXPECT_GT(table.monitor->figures().ballSeconds, 2.0);
}

TEST_F(TableSceneTest, ABallOutOfAWarpIsStillWatchedForEscapes) {
    MonitoredTable table(dataDir);
    ASSERT_TRUE(table.loaded);
    table.Run(4.5f);
    table.Swallow();
    table.Run(1.0f);
    ASSERT_EQ(table.pinball->balls().size(), 1u);
    BallScript& ball = *table.pinball->balls().back();
    // Far up the playfield's z axis, well beyond the 9.6 or so where the arch lies, so the monitor
    // has to treat the ball as escaped.
    ball.transform().SetPosition(table.pinball->transform().TransformPoint({0.0f, 0.0f, 40.0f}));
    table.Run(0.05f);
    EXPECT_EQ(table.monitor->figures().escapedBalls, 1);
    // Put back into the drain, it drains once, as the ball served before the warp.
    EXPECT_EQ(table.Lines("drain:"), 1);
    // The second line is the next ball, served after the drain within the same three frames; the
    // return from the warp adds none.
    EXPECT_EQ(table.Lines("ball served:"), 2);
}

TEST_F(TableSceneTest, ABallInAWarpWhenTheGameEndsDrainsThere) {
    MonitoredTable table(dataDir);
    ASSERT_TRUE(table.loaded);
    table.Run(4.5f);
    table.Swallow();
    // Set while the warp holds the ball, so the game is already over when the ball would be due
    // back.
    table.pinball->life = table.pinball->maxLife + 1;
    ASSERT_TRUE(table.pinball->IsGameOver());
    // The same wait brings a swallowed ball back in a running game, so an empty table afterwards
    // means it was withheld and not just late.
    table.Run(1.0f);
    EXPECT_TRUE(table.pinball->balls().empty());
    EXPECT_EQ(table.Lines("drain:"), 1);
    EXPECT_EQ(table.monitor->figures().balls, 1);
}

}  // namespace
}  // namespace game::testing

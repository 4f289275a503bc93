#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableScene.h"
#include "game/GameMonitor.h"

namespace game::testing {
namespace {

using platform::Vector3;

class GameMonitorTest : public TableSceneTest {};

// A ball the warp takes and gives back at the saucer is the same ball playing on: neither a
// drain nor a new serve. The drain ends it, and the next serve is the second ball.
TEST_F(GameMonitorTest, ABallThroughTheWarpIsTheSameBallAndOnlyTheDrainEndsIt) {
    TableScene table(dataDir);
    ASSERT_TRUE(table.loaded);
    ASSERT_NE(table.pinball, nullptr);
    table.pinball->isMobile = false;
    auto* monitor = table.runtime->scene().CreateObject("Headless").AddComponent<GameMonitor>();
    monitor->pinball = table.pinball;
    monitor->drain = table.runtime->scene().Find("Table/Drain");
    std::vector<std::string> lines;
    monitor->SetPrinter([&](const std::string& line) { lines.push_back(line); });
    table.Run(4.5f);
    ASSERT_EQ(table.pinball->balls().size(), 1u);
    EXPECT_EQ(monitor->figures().balls, 1);

    // Into the warp's hole, as the devices' scene test throws it.
    BallScript* ball = table.pinball->balls().back().get();
    ball->transform().SetPosition(table.pinball->transform().TransformPoint({-3.3f, 0.27f, 3.5f}));
    auto* body = ball->GetComponent<platform::Rigidbody>();
    body->SetVelocity(table.pinball->transform().TransformDirection(Vector3(0.0f, 0.0f, 3.0f)));
    table.Run(0.3f);
    EXPECT_TRUE(table.pinball->balls().empty()) << "the warp has it";
    table.Run(0.6f);
    ASSERT_EQ(table.pinball->balls().size(), 1u) << "back at the saucer";
    EXPECT_EQ(monitor->figures().balls, 1);
    EXPECT_EQ(monitor->figures().ballSeconds, 0.0);
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("drain", 0), std::string::npos);

    table.DrainBall();
    EXPECT_GT(monitor->figures().ballSeconds, 1.0) << "its life runs from the serve";
    table.Run(2.0f);
    EXPECT_EQ(monitor->figures().balls, 2) << "the next serve";
}

}  // namespace
}  // namespace game::testing

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Application.h"
#include "platform/render/GlassPane.h"
#include "platform/render/RenderTypes.h"

namespace platform {
namespace {

// A 10 x 20 pane at y = 1 under two strip lights 25 above it, 8 apart, 160 long.
class GlassPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        SceneObject& object = app.scene().CreateObject("Glass");
        object.transform().SetPosition({0, 1, 0});
        pane = object.AddComponent<GlassPane>();
        pane->size = {10, 20};
        pane->lightHeight = 25;
        pane->lightSpacing = 8;
        pane->lightLength = 160;
        pane->lightWidth = 2;
    }
    Application app;
    GlassPane* pane = nullptr;
    std::vector<GlassPane::Streak> streaks;
};

TEST_F(GlassPaneTest, StreaksLieOnTheGlassWhereTheLightsMirrorAndMoveWithTheEye) {
    pane->Streaks({0, 11, -30}, streaks);
    ASSERT_EQ(streaks.size(), 2u);
    // From 10 above the glass the mirror images lie 25 below it: a share 10/35 of the way.
    const float t = 10.0f / 35.0f;
    for (const GlassPane::Streak& s : streaks) {
        EXPECT_FLOAT_EQ(s.from.y, 1.0f);
        EXPECT_FLOAT_EQ(s.to.y, 1.0f);
        EXPECT_NEAR(std::abs(s.from.x), 4.0f * t, 1e-4f);
        EXPECT_FLOAT_EQ(s.from.z, -10.0f) << "clipped to the glass";
        EXPECT_NEAR(s.to.z, -30.0f + t * (80.0f + 30.0f), 1e-3f);
        EXPECT_NEAR(glm::length(s.halfWidth), t, 1e-4f);
    }
    EXPECT_LT(streaks[0].from.x, streaks[1].from.x);

    const float before = streaks[0].from.x;
    pane->Streaks({3, 11, -30}, streaks);
    ASSERT_EQ(streaks.size(), 2u);
    EXPECT_GT(streaks[0].from.x, before) << "the reflection follows the eye";
}

TEST_F(GlassPaneTest, NothingFromBelowTheGlassOrOutsideIt) {
    pane->Streaks({0, 0.5f, -30}, streaks);
    EXPECT_TRUE(streaks.empty());
    // Far to the side, the images of both lights cross the plane beside the glass.
    pane->Streaks({-60, 11, 0}, streaks);
    EXPECT_TRUE(streaks.empty());
    // Turned on its side, the pane mirrors in its own frame.
    pane->transform().SetEulerAngles({0, 0, 90});
    pane->Streaks({-11, 1, 0}, streaks);
    ASSERT_EQ(streaks.size(), 2u);
    EXPECT_NEAR(streaks[0].from.x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace platform

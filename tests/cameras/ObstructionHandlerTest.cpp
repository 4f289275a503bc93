/*
 * Places walls between a camera and a ball and steps the runtime, watching how the ball's
 * ObstructionHandler fades the walls, tints the ball and puts both back. The fixture builds the
 * camera, the ball and the handler; each test adds walls with Wall and moves them off the line to
 * x = 20. Timing is counted in steps of 0.01 s, at which a wall's alpha changes by 0.015. Results
 * are read from the materials the renderers draw and from the handler's list of current
 * obstructions.
 */
#include <gtest/gtest.h>

#include "cameras/ObstructionHandler.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/HeadlessRuntime.h"

namespace game {
namespace {

using platform::Color;
using platform::Vector3;

constexpr int kSceneryLayer = 10;
constexpr float kStep = 0.01f;

// The main camera at z = -10 looks at a ball at the origin; walls on the scenery layer stand
// across the line between them. One frame is one physics step.
class Obstructions : public ::testing::Test {
protected:
    Obstructions() : runtime_(testsupport::HeadlessOptions("obstruction-test")) {
        RegisterGameTypes();
        platform::SceneObject& eye = scene().CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 0, -10});
        eye.AddComponent<platform::Camera>();

        ball = &scene().CreateObject("Ball");
        ball->SetLayer(8);
        auto* look = ball->AddComponent<platform::MeshRenderer>();
        look->SetSharedMaterial(Material(kBallColor));
        ball->AddComponent<platform::SphereCollider>()->radius = 0.27f;
        handler = ball->AddComponent<ObstructionHandler>();
        // A bit mask, not a layer number: only layer 10 counts. The ball sits on layer 8, so its
        // own collider is not taken for an obstruction.
        handler->obstructionSetting.obstructionLayer = 1 << kSceneryLayer;
        ballLook = look;
    }
    static std::shared_ptr<platform::Material> Material(const Color& color) {
        auto material = platform::Material::Create("Standard");
        material->SetColor(color);
        return material;
    }
    platform::Scene& scene() { return runtime_.scene(); }

    // A wall across the camera's line at depth z, drawn with `materials` materials.
    platform::SceneObject& Wall(const char* name, float z, int materials = 1, bool drawn = true) {
        platform::SceneObject& wall = scene().CreateObject(name);
        wall.SetLayer(kSceneryLayer);
        wall.transform().SetPosition({0, 0, z});
        // The box reaches 2 units to each side of the line of sight, so moving it to x = 20 clears
        // the view entirely.
        wall.AddComponent<platform::BoxCollider>()->size = {4, 4, 0.5f};
        if (drawn) {
            std::vector<std::shared_ptr<platform::Material>> list;
            // Each slot gets a material object of its own, so a fade on one cannot show up in
            // another slot or wall.
            for (int i = 0; i < materials; ++i) list.push_back(Material(kWallColor));
            wall.AddComponent<platform::MeshRenderer>()->SetSharedMaterials(list);
        }
        return wall;
    }
    static platform::Material& MaterialOf(platform::SceneObject& object, std::size_t i = 0) {
        // Reads the materials actually drawn, not the shared ones that were assigned, because
        // those are what the handler's changes must reach.
        return *object.GetComponent<platform::Renderer>()->drawnMaterials()[i];
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(kStep);
    }
    // Steps until `done` holds, at most `limit`; the number taken.
    template <class Done>
    int StepsUntil(Done done, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (done()) return i;
        }
        // Reaching the limit gives -1, which falls far outside the times the callers that use the
        // count expect.
        return -1;
    }
    static void ExpectFaded(platform::Material& m) {
        EXPECT_EQ(m.srcBlend(), platform::BlendFactor::SrcAlpha);
        EXPECT_EQ(m.dstBlend(), platform::BlendFactor::OneMinusSrcAlpha);
        EXPECT_FALSE(m.zWrite());
        // 3000 is the queue for transparent objects, drawn after the solid ones at 2000.
        EXPECT_EQ(m.renderQueue(), 3000);
        EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    }
    static void ExpectRestored(platform::Material& m) {
        EXPECT_EQ(m.srcBlend(), platform::BlendFactor::One);
        EXPECT_EQ(m.dstBlend(), platform::BlendFactor::Zero);
        EXPECT_TRUE(m.zWrite());
        EXPECT_EQ(m.renderQueue(), 2000) << "the shader's own queue";
        EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
        EXPECT_EQ(m.color(), kWallColor);
    }

    static constexpr Color kBallColor{0.8f, 0.8f, 0.8f, 1.0f};
    static constexpr Color kWallColor{0.6f, 0.4f, 0.2f, 1.0f};
    platform::Runtime runtime_;
    // The scene inside runtime_ owns the ball and its components; these pointers only refer to
    // them.
    platform::SceneObject* ball = nullptr;
    platform::MeshRenderer* ballLook = nullptr;
    ObstructionHandler* handler = nullptr;
};

TEST_F(Obstructions, TwoWallsFadeAndTheOneThatLeavesComesBackAndIsRestored) {
    platform::SceneObject& near = Wall("Near", -6.0f);
    platform::SceneObject& far = Wall("Far", -3.0f, 2);
    Steps(1);
    ASSERT_EQ(handler->currentObstructions().size(), 2u);
    ExpectFaded(MaterialOf(near));
    // Looks at the second slot, so fading the first material alone would not be enough.
    ExpectFaded(MaterialOf(far, 1));

    // 1.5 alpha per second from 1: the first step at or below 0.15 comes after about 0.57 s.
    const int down = 1 + StepsUntil([&] { return MaterialOf(near).color().a <= 0.15f; });
    // The leading 1 counts the step taken before the loop. At 0.015 per step, 57 steps take off
    // 0.855 and leave 0.145, the first value below 0.15; the tolerance allows one step either way.
    EXPECT_NEAR(down * kStep, 0.57f, 0.011f);
    Steps(20);
    // One step changes alpha by 0.015, so the tolerance of 0.016 accepts a stop one step past
    // 0.15, such as 0.145.
    EXPECT_NEAR(MaterialOf(near).color().a, 0.15f, 0.016f) << "stops at the minimum";
    EXPECT_NEAR(MaterialOf(far, 1).color().a, 0.15f, 0.016f);

    near.transform().SetPosition({20, 0, -6});
    // A wall that has left the line stays listed while it fades back, so the size drops to 1 only
    // when its return is complete. Climbing about 0.85 at 0.015 per step takes roughly 57 steps.
    const int up = StepsUntil([&] { return handler->currentObstructions().size() == 1; });
    EXPECT_NEAR(up * kStep, 0.58f, 0.02f);
    ExpectRestored(MaterialOf(near));
    ExpectFaded(MaterialOf(far));
    EXPECT_EQ(handler->currentObstructions().front().obj.get(), &far);
}

TEST_F(Obstructions, ABlockingObjectFadingBackKeepsFadingBackThenStartsAfresh) {
    platform::SceneObject& wall = Wall("Barn", -5.0f);
    // After 30 steps alpha is near 1 - 30 x 0.015 = 0.55, so the wall turns back in the middle of
    // its fade, well before the minimum.
    Steps(30);
    wall.transform().SetPosition({20, 0, -5});
    Steps(5);
    const float rising = MaterialOf(wall).color().a;
    // The wall blocks the view again while it is still fading back in; alpha must go on rising
    // instead of turning round.
    wall.transform().SetPosition({0, 0, -5});
    Steps(5);
    EXPECT_GT(MaterialOf(wall).color().a, rising) << "still fading back in";
    // Depth writing returns when the material is restored, so it marks the end of the fade-back.
    // The wall still blocks, and the next step lists it afresh.
    StepsUntil([&] { return MaterialOf(wall).zWrite(); });
    Steps(1);
    ASSERT_EQ(handler->currentObstructions().size(), 1u) << "found again at once";
    EXPECT_EQ(handler->currentObstructions().front().state, Obstruction::State::FadingOut);
    ExpectFaded(MaterialOf(wall));
}

TEST_F(Obstructions, BallIsTintedWhileHiddenAndReturnsToItsColourAfter) {
    platform::SceneObject& wall = Wall("Barn", -5.0f);
    Steps(1);
    // One step toward (6, 0, 0, 6) at 4 x step time.
    const Color goal{6, 0, 0, 6};
    const Color once = kBallColor + (goal - kBallColor) * 0.04f;
    const Color tinted = ballLook->drawnMaterials()[0]->color();
    // The factor 0.04 is 4 x 0.01 s. Red goes from 0.8 to 0.8 + 5.2 x 0.04 = 1.008, green from 0.8
    // to 0.768 and alpha from 1 to 1.2, so values above 1 are not cut off.
    EXPECT_NEAR(tinted.r, once.r, 1e-4f);
    EXPECT_NEAR(tinted.g, once.g, 1e-4f);
    EXPECT_NEAR(tinted.a, once.a, 1e-4f);
    // Each step leaves 96% of the gap. After 201 steps the red gap of 5.2 is down to about 0.001,
    // inside the tolerance.
    Steps(200);
    EXPECT_NEAR(ballLook->drawnMaterials()[0]->color().r, 6.0f, 0.01f);

    wall.transform().SetPosition({20, 0, -5});
    Steps(300);
    const Color back = ballLook->drawnMaterials()[0]->color();
    EXPECT_NEAR(back.r, kBallColor.r, 0.01f);
    EXPECT_NEAR(back.g, kBallColor.g, 0.01f);
    EXPECT_NEAR(back.a, kBallColor.a, 0.01f);
}

TEST_F(Obstructions, WithoutTheTintTheBallKeepsItsColour) {
    handler->obstructionSetting.changeTargetColor = false;
    Wall("Barn", -5.0f);
    Steps(50);
    EXPECT_EQ(ballLook->drawnMaterials()[0]->color(), kBallColor);
    // Fifty steps bring alpha to about 0.25, so the wall has clearly faded although the ball kept
    // its colour.
    EXPECT_LT(MaterialOf(*scene().Find("Barn")).color().a, 0.5f) << "fading goes on";
}

TEST_F(Obstructions, SwitchedOffItDoesNothingAndLeavesFadedObjectsFaded) {
    handler->obstructionSetting.active = false;
    platform::SceneObject& wall = Wall("Barn", -5.0f);
    Steps(10);
    EXPECT_TRUE(handler->currentObstructions().empty());
    EXPECT_TRUE(MaterialOf(wall).zWrite());

    handler->obstructionSetting.active = true;
    Steps(20);
    const float faded = MaterialOf(wall).color().a;
    handler->obstructionSetting.active = false;
    wall.transform().SetPosition({20, 0, -5});
    Steps(100);
    // A hundred steps with the handler off must not move alpha at all, even though the wall no
    // longer blocks.
    EXPECT_FLOAT_EQ(MaterialOf(wall).color().a, faded);
    ExpectFaded(MaterialOf(wall));
    handler->obstructionSetting.active = true;
    // The entry outlived the time switched off: once active again, the handler finishes the
    // fade-back and empties its list.
    StepsUntil([&] { return handler->currentObstructions().empty(); });
    ExpectRestored(MaterialOf(wall));
}

TEST_F(Obstructions, ADrainedBallHandsBackEverythingItFaded) {
    platform::SceneObject& wall = Wall("Barn", -5.0f);
    Steps(20);
    ExpectFaded(MaterialOf(wall));
    // The handler is a component of the ball and goes with it, so neither pointer may be used from
    // here on. The wall must be restored within one step, with no gradual fade.
    scene().Destroy(*ball);
    Steps(1);
    ExpectRestored(MaterialOf(wall));
}

TEST_F(Obstructions, AnObjectWithoutARendererIsReportedOnceAndSkipped) {
    platform::LogCapture log;
    Wall("Fence", -5.0f, 1, false);
    Steps(30);
    EXPECT_TRUE(handler->currentObstructions().empty());
    // The fence blocks for 30 steps but gives one error, so the report is not repeated each step.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "No renderer on object: Fence"));
}

}  // namespace
}  // namespace game

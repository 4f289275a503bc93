/*
 * Checks how struck blocks score, sink and light their lamps, and how their bank notices that all
 * of them are down. A test strikes a cube by calling its collision handler, then runs frames so
 * that the tweens, the lamps and the bank can follow. The score, the hit count and the list of
 * bank events show which stage has been reached. Once a full set has been paid, the bank raises
 * its cubes, and they can be struck again.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "devices/SliderCubeManagerScript.h"
#include "devices/SliderCubeScript.h"
#include "lights/CircleLightScript.h"
#include "platform/tween/TweenPresets.h"
#include "table/TableFixture.h"
#include "table/TableTestSupport.h"

namespace game::testing {
namespace {

constexpr float kDrop = 0.5f;

// A bank of three drop blocks on the table, each sinking and rising in 0.1 s with a circle
// light that pays 5 when it lights; a game is running.
class SliderCubeTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& bankObject = runtime_.scene().CreateObject("Bank", table);
        bank = bankObject.AddComponent<SliderCubeManagerScript>();
        // The listener keeps the number sent with each event, so the list shows both how often the
        // bank paid and for how many cubes.
        bank->onAllSliderTouchedEvent.AddListener([this](int down) { bankEvents.push_back(down); });
        for (std::size_t i = 0; i < cubes.size(); ++i) {
            cubes[i] = MakeCube(bankObject, "Cube" + std::to_string(i), static_cast<float>(i));
            bank->sliders.emplace_back(cubes[i]);
        }
        platform::SceneObject& ballObject = runtime_.scene().CreateObject("Striker");
        striker = ballObject.AddComponent<platform::SphereCollider>();
        RunSeconds(4.1f);  // the first game
        // Cleared after the game has started, so that the tests can compare the score with plain
        // totals.
        pinball->score = 0;
    }

    SliderCubeScript* MakeCube(platform::SceneObject& parent, const std::string& name, float x) {
        platform::SceneObject& cube = runtime_.scene().CreateObject(name, &parent);
        cube.transform().SetLocalPosition({x, 0.0f, 0.0f});
        auto* presets = cube.AddComponent<platform::TweenPresets>();
        // Both moves are relative: -0.5 and then +0.5 brings a cube back to 0, while a rise from
        // the upright position would leave it at +0.5.
        presets->presets.push_back(Move("down", -kDrop, ""));
        // Only the rise names a completion callback, since a cube becomes ready again at the end
        // of its rise.
        presets->presets.push_back(Move("up", kDrop, "OnAnimationComplete"));
        auto* script = cube.AddComponent<SliderCubeScript>();
        script->tweenNameDown = "down";
        script->tweenNameUp = "up";
        script->audioSource = AddSound(cube, name + "Hit");
        script->onHit.AddListener([this] { ++cubeHits; });
        platform::SceneObject& lamp = runtime_.scene().CreateObject(name + "Light", &parent);
        lamp.AddComponent<platform::MeshRenderer>()->SetSharedMaterial(
            platform::Material::Create("Standard"));
        auto* light = lamp.AddComponent<CircleLightScript>();
        light->score = 5;
        script->circleLight = light;
        return script;
    }
    static platform::TweenPreset Move(const char* name, float dy, const char* onComplete) {
        platform::TweenPreset preset;
        preset.name = name;
        preset.kind = platform::TweenKind::Move;
        preset.mode = platform::TweenMode::By;
        preset.vector = {0.0f, dy, 0.0f};
        preset.duration = 0.1f;
        preset.onComplete = onComplete;
        return preset;
    }

    // The contact carries the striker's collider but no rigidbody.
    void Strike(SliderCubeScript* cube) { cube->OnCollisionEnter(ContactWith(striker, nullptr)); }
    static float Height(const SliderCubeScript* cube) {
        return cube->transform().localPosition().y;
    }

    SliderCubeManagerScript* bank = nullptr;
    std::array<SliderCubeScript*, 3> cubes{};
    platform::SphereCollider* striker = nullptr;
    std::vector<int> bankEvents;
    int cubeHits = 0;
};

TEST_F(SliderCubeTest, AStruckCubeSinksPaysAndLightsItsCircleLight) {
    SliderCubeScript* cube = cubes[0];
    Strike(cube);
    EXPECT_TRUE(cube->IsTouched());
    EXPECT_EQ(cubeHits, 1);
    // The cube pays its 10 within the strike itself; the light adds 5 in the next frame.
    EXPECT_EQ(pinball->score, 10);
    EXPECT_EQ(PlaysOf("Cube0Hit"), 1);
    RunFrame();
    EXPECT_TRUE(cube->circleLight->IsLit());
    EXPECT_EQ(pinball->score, 15) << "the circle light pays for itself";
    // Twice the length of the move, so the cube has come to rest.
    RunSeconds(0.2f);
    EXPECT_NEAR(Height(cube), -kDrop, 1e-4f);
    EXPECT_TRUE(bankEvents.empty());
}

TEST_F(SliderCubeTest, ACubeCountsAgainOnlyAfterItHasRisen) {
    SliderCubeScript* cube = cubes[0];
    Strike(cube);
    RunSeconds(0.2f);
    Strike(cube);  // down
    EXPECT_EQ(cubeHits, 1);
    EXPECT_EQ(pinball->score, 15);

    cube->ResetSlider();
    // The touched flag clears at once, but the cube is not ready until it is up, so a strike in
    // between is ignored.
    EXPECT_FALSE(cube->IsTouched());
    EXPECT_FALSE(cube->isReady());
    RunFrame();
    EXPECT_FALSE(cube->circleLight->IsLit());
    Strike(cube);  // rising
    EXPECT_EQ(cubeHits, 1);
    EXPECT_FALSE(cube->IsTouched());

    RunSeconds(0.2f);
    EXPECT_NEAR(Height(cube), 0.0f, 1e-4f);
    EXPECT_TRUE(cube->isReady());
    Strike(cube);
    EXPECT_EQ(cubeHits, 2);
    // The second hit adds 10 to the earlier 15; the light's 5 would come with the next frame,
    // which has not run.
    EXPECT_EQ(pinball->score, 25);
}

TEST_F(SliderCubeTest, TheBankPaysOnceWhenAllAreDownAndRaisesThemASecondLater) {
    Strike(cubes[0]);
    Strike(cubes[1]);
    // With two of three cubes down, the bank must stay quiet however long it waits.
    RunSeconds(0.5f);
    EXPECT_TRUE(bankEvents.empty());
    const int before = pinball->score;
    Strike(cubes[2]);
    RunFrame();
    EXPECT_EQ(bankEvents, std::vector<int>{3});
    // In one frame the last cube pays 10, the bank 200 and the cube's circle light 5.
    EXPECT_EQ(pinball->score - before, 10 + 200 + 5);
    EXPECT_TRUE(bank->isRaisePending());

    // This stops just short of one second after the payment; the 0.1 s further down crosses it.
    RunSeconds(0.95f);
    EXPECT_EQ(bankEvents.size(), 1u) << "paid once while the cubes stay down";
    for (const SliderCubeScript* cube : cubes) EXPECT_TRUE(cube->IsTouched());
    RunSeconds(0.1f);
    for (const SliderCubeScript* cube : cubes) EXPECT_FALSE(cube->IsTouched());
    EXPECT_FALSE(bank->isRaisePending());
    // Gives the 0.1 s rise time to finish, so that the cubes are ready for the next round of
    // strikes.
    RunSeconds(0.2f);
    for (const SliderCubeScript* cube : cubes) {
        EXPECT_NEAR(Height(cube), 0.0f, 1e-4f);
        EXPECT_FALSE(cube->circleLight->IsLit());
    }

    // Up again, the bank pays again.
    for (SliderCubeScript* cube : cubes) Strike(cube);
    RunFrame();
    EXPECT_EQ(bankEvents, (std::vector<int>{3, 3}));
}

TEST_F(SliderCubeTest, NewGameRaisesOnlyTheCubesThatAreDown) {
    Strike(cubes[1]);
    RunSeconds(0.2f);
    pinball->NewGame();
    // As with a single reset, the touched flag clears at once and readiness waits for the rise.
    EXPECT_FALSE(cubes[1]->IsTouched());
    EXPECT_FALSE(cubes[1]->isReady());
    EXPECT_TRUE(cubes[0]->isReady()) << "an upright cube plays no rise";
    RunSeconds(0.2f);
    // If the two upright cubes had risen as well, they would now stand at 0.5.
    for (const SliderCubeScript* cube : cubes) EXPECT_NEAR(Height(cube), 0.0f, 1e-4f);
    EXPECT_TRUE(bankEvents.empty());
}

TEST_F(SliderCubeTest, ABankWithoutCubesNeverPays) {
    // With an empty list, a check that no cube is still up would hold at once, so the bank must
    // treat this case apart.
    bank->sliders.clear();
    RunSeconds(2.5f);
    EXPECT_TRUE(bankEvents.empty());
    EXPECT_EQ(pinball->score, 0);
}

}  // namespace
}  // namespace game::testing

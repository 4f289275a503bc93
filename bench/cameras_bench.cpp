/*
 * Times one headless frame at 60 Hz under each camera mode, first in a small yard built by hand
 * and then in the loaded table scene. The benchmark argument is the mode number: the yard uses it
 * to enable one controller, the table scene has it written to the settings before loading, and
 * both turn it into a label. World building and a run of untimed frames come before the allocation
 * counter and the timed loop, so neither result includes start-up work.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCount.h"
#include "cameras/CollisionHandler.h"
#include "cameras/FPSCamera.h"
#include "cameras/PlayerController.h"
#include "cameras/RTSCamera.h"
#include "cameras/StandardCamera.h"
#include "cameras/TopDownCamera.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/settings/Settings.h"

namespace {

using namespace platform;

// One headless frame of a small yard: a floor, a ball, a walker and the main camera with all
// four camera controllers, of which `mode` is enabled (-1: none, the baseline). The
// difference to the baseline is what the camera mode costs a frame.
struct Yard {
    explicit Yard(int mode) : runtime(Options()) {
        game::RegisterGameTypes();
        Scene& scene = runtime.scene();
        SceneObject& floor = scene.CreateObject("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>()->size = {200.0f, 1.0f, 200.0f};
        // The posts run from x = -10 to x = 11 at z = 6, between the ball at z = 0 and the
        // camera's start at z = 20. Two units high and centred at y = 1, they stand on the floor,
        // whose top is at y = 0.
        for (int i = 0; i < 8; ++i) {
            SceneObject& post = scene.CreateObject("Post");
            post.transform().SetPosition({static_cast<float>(i) * 3.0f - 10.0f, 1.0f, 6.0f});
            post.AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
        }
        SceneObject& ball = scene.CreateObject("Ball");
        ball.transform().SetPosition({0.0f, 0.27f, 0.0f});

        SceneObject& walker = scene.CreateObject("Walker");
        walker.SetLayer(12);
        walker.transform().SetPosition({0.0f, 1.0f, 10.0f});
        auto* body = walker.AddComponent<Rigidbody>();
        // Without gravity and with rotation frozen, the walker neither falls nor tips over while
        // frames are being timed.
        body->useGravity = false;
        body->constraints = kFreezeRotation;
        walker.AddComponent<CapsuleCollider>()->height = 2.0f;
        SceneObject& foot = scene.CreateObject("Foot", &walker);
        // In world space the foot is at 1.0 - 0.95 = 0.05, just above the floor.
        foot.transform().SetLocalPosition({0.0f, -0.95f, 0.0f});
        auto* player = walker.AddComponent<game::PlayerController>();
        player->moveSetting.groundCheckPoints = {&foot};
        player->moveSetting.ground = 1;

        SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 10.0f, 20.0f});
        cameraObject.AddComponent<Camera>();
        cameraObject.AddComponent<game::CollisionHandler>()->collisionLayer = 1;
        // The four controllers are added in every mode, the baseline included, so runs differ in
        // what is enabled and not in what the scene holds.
        auto* follow = cameraObject.AddComponent<game::StandardCamera>();
        follow->target = &ball;
        auto* topDown = cameraObject.AddComponent<game::TopDownCamera>();
        topDown->target = &ball;
        auto* rts = cameraObject.AddComponent<game::RTSCamera>();
        rts->groundLayer = 1;
        auto* fps = cameraObject.AddComponent<game::FPSCamera>();
        fps->controller = player;
        // Mode -1 matches none of these comparisons, which leaves all four controllers off.
        player->ToggleFPSMode(mode == 3);
        follow->SetEnabled(mode == 0);
        topDown->SetEnabled(mode == 1);
        rts->SetEnabled(mode == 2);
        fps->SetEnabled(mode == 3);
        // Settle past the start-up work.
        for (int i = 0; i < 60; ++i) Frame();
    }
    // Static, because the constructor calls it to build `runtime`, before any member exists.
    static RuntimeOptions Options() {
        RuntimeOptions options;
        options.headless = true;
        options.dataDirectory = "/tmp/tractorbeam-cameras-bench";
        return options;
    }
    void Frame() { runtime.app().RunFrame(1.0f / 60.0f); }

    Runtime runtime;
};

const char* ModeName(int mode) {
    switch (mode) {
        case 0:
            return "follow";
        case 1:
            return "top-down";
        case 2:
            return "strategy";
        case 3:
            return "first-person";
        default:
            return "no camera";
    }
}

void BM_CameraModeFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int mode = static_cast<int>(state.range(0));
    Yard yard(mode);
    // Declared after the yard, so its starting count is read once building and settling are done.
    bench::AllocationCounter allocations(state, "allocs/frame");
    for (auto _ : state) yard.Frame();
    state.SetLabel(ModeName(mode));
}
// Five runs, from -1 to 3; subtract the -1 run from another to get that mode's cost.
BENCHMARK(BM_CameraModeFrame)->DenseRange(-1, 3)->Unit(benchmark::kMicrosecond);

// One headless frame of the whole table scene, farmyard and camera controls included, with
// `mode` chosen in the store as the player would.
void BM_TableFrameByMode(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int mode = static_cast<int>(state.range(0));
    RuntimeOptions options;
    options.headless = true;
    options.dataDirectory = "/tmp/tractorbeam-cameras-bench-table";
    Runtime runtime(options);
    game::RegisterGameTypes();
    // Stored before the scene loads, so the choice is already in place when the scene's objects
    // start.
    Settings::SetInt("CameraType", mode);
    if (!runtime.LoadScene("scenes/table.yaml")) {
        state.SkipWithError("the table scene does not load");
        // Leaves before the counter exists; its destructor would otherwise divide by the
        // iterations of a run that made none.
        return;
    }
    // Past the start-up work and the serve of the first ball.
    for (int i = 0; i < 300; ++i) runtime.app().RunFrame(1.0f / 60.0f);
    bench::AllocationCounter allocations(state, "allocs/frame");
    for (auto _ : state) runtime.app().RunFrame(1.0f / 60.0f);
    state.SetLabel(ModeName(mode));
}
BENCHMARK(BM_TableFrameByMode)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

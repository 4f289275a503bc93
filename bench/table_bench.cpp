/*
 * Measures the time, allocations and render CPU time of single table frames at three quality
 * levels. The benchmark function builds a PlayedTable, whose constructor loads the scene, adds the
 * player and runs warm-up frames, all before timing begins. The timed loop then advances that one
 * table, so each frame continues the game left by the frame before. ok() has to be checked first,
 * since a failed setup leaves no game to run.
 */
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "game/AutoplayScript.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "table/PinballScript.h"

namespace {

// The whole table in a hidden 640x480 window with the built-in player serving and flipping:
// the steady state of a game in play, frame by frame, at one quality level.
class PlayedTable {
public:
    explicit PlayedTable(int quality) : runtime_(Options()) {
        platform::QualitySettings::SetQualityLevel(quality);
        game::RegisterGameTypes();
        ok_ = runtime_.LoadScene("scenes/table.yaml") && runtime_.drawing();
        if (!ok_) return;
        platform::Scene& scene = runtime_.scene();
        auto* pinball = scene.FindComponent<game::PinballScript>();
        if (!pinball) {
            ok_ = false;
            return;
        }
        auto* player = scene.CreateObject("Player").AddComponent<game::AutoplayScript>();
        player->pinball = pinball;
        player->plunger = pinball->plungerScript;
        // Served, launched and rolling: every lazily made buffer and shader is made.
        for (int i = 0; i < 600; ++i) Frame();
    }

    bool ok() const { return ok_; }
    void Frame() { runtime_.app().RunFrame(1.0f / 60.0f); }
    double renderMilliseconds() { return runtime_.renderMilliseconds(); }

private:
    static platform::RuntimeOptions Options() {
        platform::RuntimeOptions options;
        options.hiddenWindow = true;
        options.realClock = false;
        options.windowWidth = 640;
        options.windowHeight = 480;
        return options;
    }

    platform::Runtime runtime_;
    bool ok_ = false;
};

void BM_TableInPlay(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    PlayedTable table(static_cast<int>(state.range(0)));
    if (!table.ok()) {
        state.SkipWithError("no GL context or no table");
        return;
    }
    double renderMs = 0.0;
    {
        // The inner scope ends the counter right after the loop, so the statistics below fall
        // outside its lifetime.
        bench::AllocationCounter allocations(state, "allocs/frame");
        for (auto _ : state) {
            table.Frame();
            renderMs += table.renderMilliseconds();
        }
    }
    // Mean per frame: 1200 ms summed over 600 frames is reported as 2.
    state.counters["render_cpu_ms"] = renderMs / static_cast<double>(state.iterations());
    state.SetLabel(platform::QualitySettings::current().name);
}
BENCHMARK(BM_TableInPlay)
    ->Arg(0)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

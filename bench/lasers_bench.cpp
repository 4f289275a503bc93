#include <benchmark/benchmark.h>

#include <string>

#include "cameras/CollisionHandler.h"
#include "cameras/ObstructionHandler.h"
#include "cameras/StandardCamera.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderService.h"
#include "table/BallCameraScript.h"

namespace {

using platform::SceneObject;
using platform::Vector3;

// The table in a phone-sized hidden window, one frame held still: the served ball parked
// behind the silo (table-local (3.72, 0.32, 6.4)) and the main camera fixed behind it, so the
// lasers sweep, the silo fades and the ball glows. Switched off, the laser and scenery group
// and the shake button are inactive and the ball fades nothing: the same frame as the table
// had before them.
class HeldFrame {
public:
    HeldFrame() : runtime_(Options()) {
        game::RegisterGameTypes();
        ok_ = runtime_.LoadScene("scenes/table.yaml") && runtime_.drawing();
        if (!ok_) return;
        platform::Scene& scene = runtime_.scene();
        for (int i = 0; i < 270; ++i) Frame();  // the first ball is served after 4 s
        table_ = scene.Find("Table");
        SceneObject* balls = table_ ? table_->Find("Balls") : nullptr;
        SceneObject* cameraObject = scene.Find("Main Camera");
        shakeUi_ = scene.Find("Table/ShakeUI");
        if (!balls || balls->childCount() == 0 || !cameraObject || !shakeUi_) {
            ok_ = false;
            return;
        }
        SceneObject& ball = balls->child(0);
        ball.GetComponent<platform::Rigidbody>()->isKinematic = true;
        const Vector3 parked = table_->transform().TransformPoint({3.72f, 0.32f, 6.4f});
        ball.transform().SetPosition(parked);
        fading_ = ball.GetComponent<game::ObstructionHandler>();
        cameraObject->GetComponent<game::StandardCamera>()->SetEnabled(false);
        cameraObject->GetComponent<game::CollisionHandler>()->SetEnabled(false);
        cameraObject->GetComponent<game::BallCameraScript>()->SetEnabled(false);
        cameraObject->transform().SetPosition(
            table_->transform().TransformPoint({3.2f, 4.2f, -1.2f}));
        cameraObject->transform().LookAt(parked);
    }

    bool ok() const { return ok_; }
    void Frame() { runtime_.app().RunFrame(1.0f / 60.0f); }
    void SetLasers(bool on) {
        table_->Find("Lasers")->SetActive(on);
        shakeUi_->SetActive(on);
        fading_->SetEnabled(on);
    }
    // Mean render CPU of `frames` frames, after `settle` frames that are not counted.
    double Measure(int settle, int frames) {
        for (int i = 0; i < settle; ++i) Frame();
        double total = 0.0;
        for (int i = 0; i < frames; ++i) {
            Frame();
            total += runtime_.renderMilliseconds();
        }
        return total / frames;
    }
    const platform::RenderStats& stats() {
        return runtime_.app().FindService<platform::RenderService>()->stats();
    }

private:
    static platform::RuntimeOptions Options() {
        platform::RuntimeOptions options;
        options.hiddenWindow = true;
        options.realClock = false;
        options.dataDirectory = "/tmp/tractorbeam-lasers-bench";
        return options;
    }

    platform::Runtime runtime_;
    SceneObject* table_ = nullptr;
    SceneObject* shakeUi_ = nullptr;
    game::ObstructionHandler* fading_ = nullptr;
    bool ok_ = false;
};

// Alternates blocks without and with the lasers in one process, so load on the machine falls
// on both alike; each iteration is one block of each.
void BM_TableFrameBeforeAndWithLasers(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    HeldFrame frame;
    if (!frame.ok()) {
        state.SkipWithError("the table could not be loaded and drawn here");
        return;
    }
    double before = 0.0, with = 0.0;
    int drawsBefore = 0, drawsWith = 0;
    for (auto _ : state) {
        frame.SetLasers(false);
        before += frame.Measure(40, 20);
        drawsBefore = frame.stats().drawCalls;
        frame.SetLasers(true);
        with += frame.Measure(40, 20);
        drawsWith = frame.stats().drawCalls;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["before_render_ms"] = before / n;
    state.counters["lasers_render_ms"] = with / n;
    state.counters["ratio"] = with / before;
    state.counters["draws_before"] = drawsBefore;
    state.counters["draws_lasers"] = drawsWith;
}
BENCHMARK(BM_TableFrameBeforeAndWithLasers)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

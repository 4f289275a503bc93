// Engine core: calls by name, broadcasts, delayed calls and the frame loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "AllocationCount.h"
#include "platform/Engine.h"

namespace {

using namespace platform;

// Built by appending: GCC 12 flags `"k" + std::to_string(i)` with a false -Wrestrict at -O3.
std::string Numbered(std::string_view prefix, int value) {
    std::string text(prefix);
    text += std::to_string(value);
    return text;
}

// The receiver for calls by name. Reflect binds the strings "Hit" and "AddScore" to the methods,
// so a string there must match the Name a benchmark sends. The totals give the calls a visible
// effect.
class Target : public Component {
public:
    static constexpr std::string_view kTypeName = "BenchTarget";
    static void Reflect(TypeBuilder<Target>& t) {
        t.Operation("Hit", &Target::Hit).Operation("AddScore", &Target::AddScore);
    }
    void Hit() { ++hits; }
    void AddScore(int points) { score += points; }
    long hits = 0;
    long score = 0;
};

// Its update is one multiply and one add, so a frame over many movers shows mainly what it costs
// to reach them.
class Mover : public Component {
public:
    static constexpr std::string_view kTypeName = "BenchMover";
    void Update() override { travelled += speed * Time::deltaTime(); }
    float speed = 1.0f;
    float travelled = 0.0f;
};

void BM_SendMessage(benchmark::State& state) {
    Application app;
    SceneObject& object = app.scene().CreateObject("Bumper");
    Target& target = *object.AddComponent<Target>();
    // Built once outside the loop, so the timing covers the send and not the making of the name.
    const Name hit("Hit");
    {
        // The inner block ends the counter's life straight after the loop, so the code that
        // follows it adds nothing to the count.
        bench::AllocationCounter allocations(state);
        for (auto _ : state) object.SendMessage(hit);
    }
    benchmark::DoNotOptimize(target.hits);
}
BENCHMARK(BM_SendMessage);

void BM_SendMessageUpwardsWithInt(benchmark::State& state) {
    Application app;
    SceneObject& table = app.scene().CreateObject("Table");
    Target& target = *table.AddComponent<Target>();
    // Group and Bumper carry no component, so a message sent from Bumper has to climb two parents
    // before Table's Target can take it.
    SceneObject& group = app.scene().CreateObject("Group", &table);
    SceneObject& bumper = app.scene().CreateObject("Bumper", &group);
    const Name addScore("AddScore");
    {
        bench::AllocationCounter allocations(state);
        for (auto _ : state) bumper.SendMessageUpwards(addScore, 75);
    }
    benchmark::DoNotOptimize(target.score);
}
BENCHMARK(BM_SendMessageUpwardsWithInt);

// 500 objects: a root with 10 groups of 7 branches of 6 leaves, plus one receiver each.
void BM_Broadcast500(benchmark::State& state) {
    Application app;
    SceneObject& root = app.scene().CreateObject("Table");
    root.AddComponent<Target>();
    int objects = 1;
    for (int g = 0; g < 10; ++g) {
        SceneObject& group = app.scene().CreateObject(Numbered("G", g), &root);
        group.AddComponent<Target>();
        ++objects;
        for (int b = 0; b < 7; ++b) {
            SceneObject& branch = app.scene().CreateObject(Numbered("B", b), &group);
            branch.AddComponent<Target>();
            ++objects;
            // The cap trims the last branch: full branches would give 1 + 10 * (1 + 7 * 7) = 501
            // objects. When the last branch has been added the count is 495, so it gets five
            // leaves and the total is exactly 500.
            for (int l = 0; l < 6 && objects < 500; ++l) {
                app.scene().CreateObject(Numbered("L", l), &branch).AddComponent<Target>();
                ++objects;
            }
        }
    }
    const Name hit("Hit");
    {
        bench::AllocationCounter allocations(state);
        for (auto _ : state) root.BroadcastMessage(hit);
    }
    state.counters["objects"] = objects;
    // An item is one object holding a receiver, so the rate reads as deliveries per second and not
    // broadcasts.
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_Broadcast500);

// 10,000 delayed calls over 100 components, due across one second, run to the last.
void BM_DelayedCalls10k(benchmark::State& state) {
    Application app;
    std::vector<Target*> targets;
    for (int i = 0; i < 100; ++i) {
        targets.push_back(app.scene().CreateObject(Numbered("T", i)).AddComponent<Target>());
    }
    const Name hit("Hit");
    {
        bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            for (int i = 0; i < 10000; ++i) {
                // Each component gets 100 of the calls. Delays run from 0 to 996/997 of a second
                // and repeat after 997 calls: i = 500 and i = 1497 both wait about 0.5 s. Calls
                // are thus spread over the frames and some share a due time.
                targets[static_cast<std::size_t>(i % 100)]->Invoke(hit, (i % 997) / 997.0f);
            }
            // Every delay is under a second: 61 frames of 1/60 s run them all.
            for (int frame = 0; frame < 61; ++frame) app.RunFrame(1.0f / 60.0f);
        }
    }
    // A call left waiting would mean the loop had not run all the work it reports, so the result
    // is marked as an error.
    if (app.scene().scheduler().pendingCalls() != 0) state.SkipWithError("calls left over");
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DelayedCalls10k)->Unit(benchmark::kMillisecond);

// A frame in which nothing is due while 1,000 delayed calls wait (timers, attract shows).
void BM_FrameWith1000WaitingCalls(benchmark::State& state) {
    Application app;
    const Name hit("Hit");
    for (int i = 0; i < 1000; ++i) {
        // A delay of 1e6 s takes 60 million frames of 1/60 s to come due, so the calls stay
        // waiting while the frames are timed.
        app.scene().CreateObject(Numbered("T", i)).AddComponent<Target>()->Invoke(hit, 1e6f);
    }
    {
        bench::AllocationCounter allocations(state);
        for (auto _ : state) app.RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameWith1000WaitingCalls)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Updates(benchmark::State& state) {
    Application app;
    for (int i = 0; i < 100; ++i) {
        SceneObject& object = app.scene().CreateObject(Numbered("M", i));
        for (int c = 0; c < 10; ++c) object.AddComponent<Mover>();
    }
    // One untimed frame, so that first-frame work of the 1,000 new components stays out of the
    // measurement.
    app.RunFrame(1.0f / 60.0f);
    {
        bench::AllocationCounter allocations(state);
        for (auto _ : state) app.RunFrame(1.0f / 60.0f);
    }
    // 100 objects with 10 movers each make 1,000 updates a frame, so the rate is in updates.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Updates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

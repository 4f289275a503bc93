// Physics: fixed steps per second of a table-like world (one ball among static colliders).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

#include "AllocationCount.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace {

using namespace platform;

// A tilted playfield with walls, `posts` posts and a few lane triggers; the ball bounces
// around it, kept in play by a restitution of 0.8 on every post.
struct Table {
    explicit Table(int posts, float solverStep) {
        RegisterPhysicsTypes();
        PhysicsOptions options;
        options.gravity = Vector3(0.0f, -85.0f, 0.0f);
        options.solverStep = solverStep;
        service = &app.AddService<PhysicsService>(app, options);
        SceneObject& field = app.scene().CreateObject("Playfield");
        // The tilt raises the +z end, so gravity draws the ball towards -z. Parts added as
        // children of the field use local positions and tilt with it; the ball is no child and is
        // placed in world space.
        field.transform().SetRotation(math::AngleAxis(-7.0f, axis::kRight));
        Add(field, "Floor", Vector3(0, -0.5f, 0), Vector3(12, 1, 24), false);
        // A wall 0.5 thick centred at 6.25 has its inner face at 6, flush with the edge of the
        // 12-wide floor. The end walls meet its 24 length at 12 in the same way.
        Add(field, "Left", Vector3(-6.25f, 1, 0), Vector3(0.5f, 2, 24), false);
        Add(field, "Right", Vector3(6.25f, 1, 0), Vector3(0.5f, 2, 24), false);
        Add(field, "Top", Vector3(0, 1, 12.25f), Vector3(12, 2, 0.5f), false);
        Add(field, "Bottom", Vector3(0, 1, -12.25f), Vector3(12, 2, 0.5f), false);
        for (int i = 0; i < 6; ++i) {
            Add(field, "Lane", Vector3(-5.0f + 2.0f * i, 0.5f, 6), Vector3(0.6f, 1, 0.6f), true);
        }
        for (int i = 0; i < posts; ++i) {
            // Ten posts to a row: i = 25 is column 5, row 2, at about x = 0.56, z = -5.89. With
            // 100 posts the last row is at z = 5, short of the lane triggers at z = 6; many more
            // would reach them.
            const float x = -5.0f + 10.0f * static_cast<float>(i % 10) / 9.0f;
            const float z = -9.0f + 14.0f * static_cast<float>(i / 10) / 9.0f;
            SceneObject& post = app.scene().CreateObject("Post", &field);
            post.transform().SetLocalPosition(Vector3(x, 0.5f, z));
            CapsuleCollider* capsule = post.AddComponent<CapsuleCollider>();
            capsule->radius = 0.15f;
            capsule->material.bounciness = 0.8f;
        }
        SceneObject& ball = app.scene().CreateObject("Ball");
        ball.transform().SetPosition(Vector3(0.3f, 2, 10));
        ball.AddComponent<SphereCollider>()->radius = 0.27f;
        body = ball.AddComponent<Rigidbody>();
        body->mass = 4.0f;
        // The ball starts at 50 units a second, the length of (30, 0, -40), and so covers 0.5 in a
        // step of 0.01 s. That is more than a post's 0.3 width, which a check at the end positions
        // alone could miss.
        body->collisionDetection = CollisionDetectionMode::Continuous;
        body->SetVelocity(Vector3(30, 0, -40));
    }

    void Add(SceneObject& parent, const char* name, const Vector3& at, const Vector3& size,
             bool trigger) {
        SceneObject& object = app.scene().CreateObject(name, &parent);
        object.transform().SetLocalPosition(at);
        BoxCollider* box = object.AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
    }

    // Keeps the ball lively: a kick back up the table when it has slowed down.
    void Stir() {
        // Runs before each timed step or frame. Without the kick the ball could come to rest and
        // the later iterations would time a still world.
        if (glm::length(body->velocity()) < 5.0f)
            body->AddForce(Vector3(40, 0, 120), ForceMode::VelocityChange);
    }

    Application app;
    PhysicsService* service = nullptr;
    Rigidbody* body = nullptr;
};

void BM_FixedStep(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)), 0.001f);
    // One simulated second of untimed steps, so the timed loop starts with the ball already under
    // way.
    for (int i = 0; i < 100; ++i) table.service->PhysicsStep(0.01f);
    {
        bench::AllocationCounter allocations(state, "allocs/step");
        for (auto _ : state) {
            table.Stir();
            table.service->PhysicsStep(0.01f);
        }
    }
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the step count by the measured time, which turns it into steps per second.
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The run with no posts is the bare table; its gap to the run with 100 shows what the posts add to
// a step.
BENCHMARK(BM_FixedStep)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same table through the whole frame loop at 60 frames per second.
void BM_Frame(benchmark::State& state) {
    Table table(100, 0.001f);
    for (auto _ : state) {
        table.Stir();
        table.app.RunFrame(1.0f / 60.0f);
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Table table(100, 0.001f);
    table.service->PhysicsStep(0.01f);
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        // The ray falls as fast as it moves along z, so from (0, 20, -20) it passes over the
        // bottom wall at a height of about 8 and comes down near (2, 0, 0), mid-table. Summing the
        // results keeps the cast from being optimised away.
        hits +=
            Physics::Raycast(Ray{Vector3(0, 20, -20), glm::normalize(Vector3(0.1f, -1, 1))}, hit)
                ? 1
                : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast);

}  // namespace

BENCHMARK_MAIN();

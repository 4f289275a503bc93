/*
 * Runs fifty tweens through TweenService directly, without application frames, and expects no call
 * to operator new while they advance, call back, complete and are removed. Creation and one
 * zero-length step come before counting starts, so allocations made there are not held against the
 * service.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/tween/TweenService.h"

namespace platform {
namespace {

// The callbacks only store a float or bump a counter, so the receiver adds no allocations of its
// own to the count.
class Sink : public Component {
public:
    static constexpr std::string_view kTypeName = "AllocationSink";
    static void Reflect(TypeBuilder<Sink>& t) {
        t.Operation("Value", &Sink::Value).Operation("Value_complete", &Sink::Complete);
    }
    void Value(float value) { last = value; }
    void Complete() { ++completions; }
    float last = 0.0f;
    int completions = 0;
};

TEST(TweenAllocationTest, SteadyTweeningAllocatesNothingPerFrame) {
    Application app;
    TweenService& service = app.AddService<TweenService>();
    SceneObject& object = app.scene().CreateObject("Busy");
    Sink* sink = object.AddComponent<Sink>();
    for (int i = 0; i < 20; ++i) {
        Tween::Value(object, {.duration = 0.5f,
                              .realTime = i % 2 == 0,
                              .onUpdate = "Value",
                              .loop = LoopType::PingPong});
        Tween::MoveBy(object,
                      {.value = {0, 1, 0}, .duration = 0.1f * (i + 1), .loop = LoopType::Loop});
    }
    // Short tweens that end and are removed while the long ones run.
    for (int i = 0; i < 10; ++i) Tween::Value(object, {.duration = 0.01f * i, .onUpdate = "Value"});
    service.Tweens(0.0f, 0.0f);

    testing_support::StartCountingAllocations();
    for (int frame = 0; frame < 300; ++frame) service.Tweens(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    // The ten short tweens can give at most ten completions, so a higher count proves that looping
    // ones completed too.
    EXPECT_GT(sink->completions, 10);
    // Twenty looping value tweens and twenty looping moves remain.
    EXPECT_EQ(service.runningCount(), 40u);
}

}  // namespace
}  // namespace platform

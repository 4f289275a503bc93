/*
 * Keeps the game clocks in one shared state that the frame loop advances and the getters read.
 * BeginFrame moves scaled and real time once a frame, while AdvanceFixedTime moves the fixed clock
 * on its own. EnterFixedStep selects which of the two deltaTime() and time() report.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace platform {
namespace {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.01f;
    float timeScale = 1.0f;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    long frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

TimeState& State() {
    static TimeState state;
    return state;
}

// Longest frame the game simulates; a stall beyond it slows the game rather than exploding it.
constexpr float kMaximumDeltaTime = 0.1f;

}  // namespace

float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // A step of zero would leave the fixed clock standing still.
    State().fixedDeltaTime = std::max(1e-4f, seconds);
}
float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
double Time::time() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() {
    return State().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return State().unscaledTime;
}
long Time::frameCount() {
    return State().frameCount;
}
int Time::targetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}
bool Time::inFixedTimeStep() {
    return State().inFixedStep;
}

void Time::Reset() {
    // The fixed step survives a reset; time scale and target frame rate return to their defaults.
    const float fixed = State().fixedDeltaTime;
    State() = TimeState{};
    State().fixedDeltaTime = fixed;
}

void Time::BeginFrame(float realDelta) {
    TimeState& s = State();
    // A negative delta counts as zero, so neither clock runs backwards.
    realDelta = std::max(0.0f, realDelta);
    s.unscaledDeltaTime = realDelta;
    s.unscaledTime += realDelta;
    // Capped before scaling: a 0.25 s frame at scale 0.5 adds 0.05 s of scaled time but 0.25 s of
    // real time.
    s.deltaTime = std::min(realDelta, kMaximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::EnterFixedStep(bool inside) {
    State().inFixedStep = inside;
}

void Time::AdvanceFixedTime() {
    State().fixedTime += State().fixedDeltaTime;
}

}  // namespace platform

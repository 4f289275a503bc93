#pragma once

namespace platform {

// Game time. Scaled time stops at time scale 0; real time does not.
// deltaTime() is the frame time in per-frame work and the fixed step inside FixedUpdate.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since start-up.
    static double time();
    // Real seconds since start-up (advanced by the frame loop's clock).
    static double unscaledTime();
    static double realtimeSinceStartup();
    static long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool inFixedTimeStep();

    // Driven by the frame loop.
    static void Reset();
    static void BeginFrame(float realDelta);
    static void EnterFixedStep(bool inside);
    static void AdvanceFixedTime();
};

}  // namespace platform

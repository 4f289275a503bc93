/*
 * Drives the frame loop: each frame the services and the scene take turns in a fixed order while
 * the shared clock in Time moves on. Run repeats RunFrame() until a quit or the time limit; that
 * overload picks the frame's length and passes it to RunFrame(float), which does the work. The
 * constructor makes its application current and resets Time, and the destructor puts the previous
 * one back, so applications must be destroyed in the reverse order of their creation.
 */
#include "platform/core/Application.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/Time.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/MainLoop.h"
#endif

namespace platform {
namespace {
Application*& CurrentSlot() {
    static Application* current = nullptr;
    return current;
}

double ClockSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Fixed steps per frame at most, so a slow frame cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 10;
}  // namespace

// previous_ reads the slot in the initializer list, before the body overwrites it with this
// application.
Application::Application(ApplicationOptions options)
    : options_(std::move(options)), previous_(CurrentSlot()) {
    CurrentSlot() = this;
    Time::SetFixedDeltaTime(options_.fixedStep);
    Time::Reset();
    Time::SetTimeScale(1.0f);
    scene_ = std::make_unique<Scene>();
}

Application::~Application() {
    // The scene goes first, while the services still exist and Current() still returns this
    // application, so teardown code can reach both.
    scene_.reset();
    services_.clear();
    CurrentSlot() = previous_;
}

Application* Application::Current() {
    return CurrentSlot();
}

void Application::RunFrame() {
    if (!options_.realClock) {
        RunFrame(options_.fixedFrameTime);
        return;
    }
    const double now = ClockSeconds();
    // A negative lastClock_ means no frame has run yet. Without an earlier reading to subtract,
    // the first frame takes the configured length.
    const double delta = lastClock_ < 0.0 ? options_.fixedFrameTime : now - lastClock_;
    lastClock_ = now;
    RunFrame(static_cast<float>(delta));
}

void Application::RunFrame(float realDelta) {
    for (auto& service : services_) service->PollEvents(*this);
    Time::BeginFrame(realDelta);
    scene_->RunStarts();

    const float step = Time::fixedDeltaTime();
    fixedAccumulator_ += Time::deltaTime();
    int steps = 0;
    // Whole steps are taken from the saved-up time and the rest waits for the next frame. With a
    // step of 0.01 and deltas of 1/60, three frames run 1, 2 and 2 steps. The 1e-7 slack lets a
    // step run when rounding leaves the sum a hair short, so the remainder can end slightly below
    // zero.
    while (fixedAccumulator_ >= step - 1e-7 && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::EnterFixedStep(true);
        Time::AdvanceFixedTime();
        scene_->RunFixedUpdate();
        for (auto& service : services_) service->PhysicsStep(step);
        Time::EnterFixedStep(false);
    }
    // At the cap the backlog is dropped: a deltaTime of 0.5 at a step of 0.01 runs 10 steps and
    // forgets the other 0.4 seconds.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;

    scene_->RunUpdate();
    scene_->RunScheduled();
    for (auto& service : services_) service->Tweens(Time::deltaTime(), Time::unscaledDeltaTime());
    scene_->RunLateUpdate();
    for (auto& service : services_) service->Render();
    scene_->FlushDestroyed();
    for (auto& service : services_) service->EndFrame();
}

void Application::Run(double maxSeconds) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and paces it by its animation frames.
    web::RunMainLoop(*this, maxSeconds);
#endif
    while (!quitRequested_) {
        const double frameStart = ClockSeconds();
        RunFrame();
        // Tested after the frame, so a limit of 0 still runs one.
        if (maxSeconds >= 0.0 && Time::unscaledTime() >= maxSeconds) break;
        const int target = Time::targetFrameRate();
        if (options_.realClock && target > 0) {
            // Sleeps for what is left of the frame: at a target of 50, a frame that took 5 ms
            // leaves 15 ms. RunFrame() measures from start to start, so the sleep counts in the
            // next delta.
            const double remaining = 1.0 / target - (ClockSeconds() - frameStart);
            if (remaining > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
        }
    }
}

void Application::NotifyPause(bool paused) {
    scene_->NotifyApplicationPause(paused);
}
void Application::NotifyFocus(bool focused) {
    scene_->NotifyApplicationFocus(focused);
}

std::string Application::version() {
    return TB_VERSION;
}

std::string Application::systemLanguage() {
    const char* lang = std::getenv("LANG");
    const std::string value = lang ? lang : "";
    // rfind from position 0 is a prefix test, so "fr_CA.UTF-8" gives French. An unset LANG falls
    // through to English.
    if (value.rfind("fr", 0) == 0) return "French";
    if (value.rfind("de", 0) == 0) return "German";
    if (value.rfind("es", 0) == 0) return "Spanish";
    if (value.rfind("it", 0) == 0) return "Italian";
    return "English";
}

bool Application::canQuit() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

}  // namespace platform

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

class Application;

// An engine service (physics, input, audio, tweens, renderer, ...) plugs into the frame loop
// through these stages. The loop calls them in the order of one frame:
//  1. PollEvents            input, app pause/focus, back key, window size
//  2. Start                 components that have not started
//  3. per fixed step:       FixedUpdate, then PhysicsStep (contacts and triggers inside it)
//  4. Update
//  5. delayed calls and routines that are due
//  6. Tweens                real and scaled time
//  7. LateUpdate
//  8. Render                3D scene, then UI canvases
//  9. objects scheduled for destruction are removed, then EndFrame
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void PollEvents(Application&) {}
    virtual void PhysicsStep(float /*fixedDelta*/) {}
    virtual void Tweens(float /*scaledDelta*/, float /*realDelta*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

struct ApplicationOptions {
    // No window and no sound device; frames advance by `fixedFrameTime`.
    bool headless = true;
    // Real seconds per frame when not taken from the clock (headless runs and tests).
    float fixedFrameTime = 1.0f / 60.0f;
    // Take frame times from the wall clock (windowed play) instead of fixedFrameTime.
    bool realClock = false;
    float fixedStep = 0.01f;
    std::string dataDirectory;
};

// The frame loop and the services around one scene. One application is current at a time.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    Scene& scene() { return *scene_; }
    const ApplicationOptions& options() const { return options_; }

    // Services run in the order they were added; the application owns them.
    template <class T, class... A>
    T& AddService(A&&... args) {
        auto service = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *service;
        services_.push_back(std::move(service));
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (const auto& service : services_) {
            if (T* typed = dynamic_cast<T*>(service.get())) return typed;
        }
        return nullptr;
    }

    // Runs one frame of `realDelta` real seconds.
    void RunFrame(float realDelta);
    // Runs one frame with the configured frame time (or the clock).
    void RunFrame();
    // Runs frames until Quit() or until `maxSeconds` of real time (negative: no limit).
    void Run(double maxSeconds = -1.0);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // From the platform's events (or scripted in tests).
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);

    static std::string version();
    static std::string systemLanguage();
    // False where the platform gives apps no way to quit themselves (the browser).
    static bool canQuit();

private:
    ApplicationOptions options_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<EngineService>> services_;
    double fixedAccumulator_ = 0.0;
    double lastClock_ = -1.0;
    bool quitRequested_ = false;
    Application* previous_ = nullptr;
};

}  // namespace platform

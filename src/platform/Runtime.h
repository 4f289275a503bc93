#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Application.h"

namespace platform {

class ScriptedInput;

struct RuntimeOptions {
    // No window, no sound, no SDL; frames advance by a fixed time.
    bool headless = false;
    // Mouse button 0 acts as a finger.
    bool mouseAsTouch = false;
    bool fullscreen = false;
    // Window size; 0 keeps the window's default.
    int windowWidth = 0;
    int windowHeight = 0;
    // Never shown (screenshots and benchmarks in a window system).
    bool hiddenWindow = false;
    // Where the stored settings live; empty: the user's data directory.
    std::string dataDirectory;
    std::uint64_t seed = 1;
    // Frames take the wall clock's time (windowed play); otherwise a fixed 1/60 s each.
    bool realClock = true;
    // Keep each drawn frame for SaveScreenshot; without it frames go straight to the window,
    // which costs less.
    bool keepLastFrame = true;
    // The scene file LoadScene will be given: read ahead while the services start.
    std::string prefetchScene;
};

// The whole engine around one application: every service in frame order, every platform type
// registered, the stored settings opened. Game code adds its own types before loading.
class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Application& app() { return *app_; }
    Scene& scene() { return app_->scene(); }
    const RuntimeOptions& options() const { return options_; }

    // Loads a scene file into the scene; errors go to the log.
    bool LoadScene(const std::string& path);
    // Input made up by code (autoplay, tests).
    ScriptedInput& scripted();
    // Whether frames are drawn (a window and a GL context exist).
    bool drawing() const;
    bool SaveScreenshot(const std::string& path) const;
    // CPU milliseconds of the last frame's drawing.
    double renderMilliseconds() const;

private:
    RuntimeOptions options_;
    std::unique_ptr<Application> app_;
};

// Registers every engine component type and asset loader (idempotent).
void RegisterPlatformTypes();

}  // namespace platform

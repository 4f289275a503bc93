/*
 * Builds the engine around one Application and takes it down again. The constructor registers the
 * types, starts reading the scene, seeds the random numbers and opens the settings, then creates
 * the application and adds its services with options derived from RuntimeOptions. LoadScene fills
 * the application's scene, and the remaining methods look up a service and forward to it. The
 * destructor releases things in the order their dependencies require.
 */
#include "platform/Runtime.h"

#include <filesystem>

#include "platform/ads/HouseAdverts.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputService.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene_io/SceneLoader.h"
#include "platform/score/ScoreCounter.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRenderService.h"

namespace platform {
namespace {

// Values set during play become durable within a few seconds, not only at a clean exit.
class SettingsAutosave : public EngineService {
public:
    void EndFrame() override {
        // The first save comes once the clock reads 5 s. After a save at 7.2 s the next comes no
        // earlier than 12.2 s, at the end of a frame.
        if (Time::realtimeSinceStartup() - lastSave_ < kPeriodSeconds) return;
        lastSave_ = Time::realtimeSinceStartup();
        Settings::Save();
    }

private:
    static constexpr double kPeriodSeconds = 5.0;
    double lastSave_ = 0.0;
};

}  // namespace

void RegisterPlatformTypes() {
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterTweenTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    // These two have no group function of their own, so they are named here directly.
    TypeOf<ScoreCounter>();
    TypeOf<HouseAdverts>();
}

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    RegisterPlatformTypes();
    // The scene's files are read while the window and the GPU driver start.
    if (!options.prefetchScene.empty()) PrefetchScene(options.prefetchScene);
    // Seeding before any service or scene exists lets everything created later draw from the
    // sequence this seed gives.
    Random::InitState(options.seed);

    const std::string store =
        options.dataDirectory.empty()
            ? Settings::DefaultPath()
            : (std::filesystem::path(options.dataDirectory) / "settings.db").string();
    // Opened before the application exists, so services and components can read settings from the
    // start.
    Settings::Open(store);

    ApplicationOptions appOptions;
    appOptions.headless = options.headless;
    // A headless run ignores a request for the real clock and keeps to fixed steps.
    appOptions.realClock = options.realClock && !options.headless;
    appOptions.dataDirectory = options.dataDirectory;
    app_ = std::make_unique<Application>(appOptions);

    InputServiceOptions input;
    input.backend =
        options.headless ? InputServiceOptions::Backend::None : InputServiceOptions::Backend::Sdl;
    input.mouseAsTouch = options.mouseAsTouch;
    RenderOptions render;
    render.headless = options.headless;
    render.window.fullscreen = options.fullscreen;
    // Both sizes must be positive to count: 1280 by 0 keeps the default for width and height
    // alike.
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        render.window.width = options.windowWidth;
        render.window.height = options.windowHeight;
    }
    render.window.hidden = options.hiddenWindow;
    render.keepLastFrame = options.keepLastFrame;
    // The window comes first so the input service finds SDL's video ready.
    app_->AddService<RenderService>(render);
    app_->AddService<InputService>(input);
    app_->AddService<UiEventSystem>();
    app_->AddService<PhysicsService>(*app_);
    AudioOptions audio;
    audio.backend = options.headless ? AudioBackendKind::Silent : AudioBackendKind::Automatic;
    app_->AddService<AudioService>(audio);
    app_->AddService<TweenService>();
    app_->AddService<UiRenderService>();
    app_->AddService<SettingsAutosave>();
}

Runtime::~Runtime() {
    // A run that never loaded its scene still has workers reading it.
    DropPrefetchedScene();
    // The application is destroyed while the settings are still open, so its components and
    // services can use them until they are gone.
    app_.reset();
    Settings::Close();
}

bool Runtime::LoadScene(const std::string& path) {
    const LoadResult result = platform::LoadScene(app_->scene(), path);
    return result.ok;
}

ScriptedInput& Runtime::scripted() {
    // The constructor always adds an InputService, headless or not, so the lookup is not checked
    // for null.
    return app_->FindService<InputService>()->scripted();
}

bool Runtime::drawing() const {
    // The render service exists in headless runs too, so its presence alone does not mean that
    // frames are drawn.
    const RenderService* renderer = app_->FindService<RenderService>();
    return renderer && renderer->drawing();
}

bool Runtime::SaveScreenshot(const std::string& path) const {
    const RenderService* renderer = app_->FindService<RenderService>();
    return renderer && renderer->SaveScreenshot(path);
}

double Runtime::renderMilliseconds() const {
    const RenderService* renderer = app_->FindService<RenderService>();
    // Reads as 0 when there is no render service, the same as a frame that cost nothing.
    return renderer ? renderer->stats().cpuMilliseconds : 0.0;
}

}  // namespace platform

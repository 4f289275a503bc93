/*
 * Gathers input from a script queue and, when enabled, from SDL, and turns it into per-frame state
 * and application notifications. PollEvents opens a frame on the input state, sends scripted then
 * SDL events through Dispatch, and closes the frame so axis smoothing becomes due. Dispatch hands
 * lifecycle, quit and resize events to the application or screen and the rest to the state. Live
 * instances register in a shared list whose newest entry is the current one.
 */
#include "platform/input/InputService.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlInputSource.h"

namespace platform {
namespace {

// Live services, newest last; a list rather than a chain so any destruction order is safe.
std::vector<InputService*>& LiveServices() {
    static std::vector<InputService*> services;
    return services;
}

// Auto falls through to the application check, so with no current application it means no SDL,
// just as a headless one does.
bool WantsSdl(InputServiceOptions::Backend backend) {
    switch (backend) {
        case InputServiceOptions::Backend::None:
            return false;
        case InputServiceOptions::Backend::Sdl:
            return true;
        case InputServiceOptions::Backend::Auto:
            break;
    }
    const Application* app = Application::Current();
    return app != nullptr && !app->options().headless;
}

// An empty path selects the built-in map silently, while a path that resolves to nothing logs an
// error first; either way the service starts with usable bindings.
InputMap LoadMap(const std::string& path) {
    if (path.empty()) return InputMap::BuiltIn();
    const std::string file = Assets::Resolve(path);
    if (file.empty()) {
        Log::Error("Input map " + path + " was not found; using the built-in input bindings");
        return InputMap::BuiltIn();
    }
    return InputMap::Load(file);
}

}  // namespace

// The scripted input keeps a reference to the state, so state_ has to be declared, and therefore
// built, before scripted_.
InputService::InputService(InputServiceOptions options)
    : state_(std::make_unique<InputState>(LoadMap(options.mapPath))), scripted_(*state_) {
    state_->SetMouseAsTouch(options.mouseAsTouch);
    if (WantsSdl(options.backend)) sdl_ = SdlInputSource::Open();
    LiveServices().push_back(this);
}

InputService::~InputService() {
    std::erase(LiveServices(), this);
}

InputService* InputService::Current() {
    const auto& services = LiveServices();
    return services.empty() ? nullptr : services.back();
}

void InputService::PollEvents(Application& app) {
    state_->BeginFrame(Time::unscaledTime(), Time::unscaledDeltaTime());
    // Swapped out first: a pause or focus handler may script more input for the next frame.
    std::swap(applying_, scripted_.queue_);
    // The swap left the queue holding last frame's emptied vector, so events pushed by a handler
    // wait there while this loop runs undisturbed.
    for (const InputEvent& event : applying_) Dispatch(app, event);
    applying_.clear();
    if (sdl_) {
        sdl_->Pump(pumped_);
        for (const InputEvent& event : pumped_) Dispatch(app, event);
        pumped_.clear();
    }
    state_->EndEvents();
}

// The recorder runs before the event takes effect. Held input is released before the pause or
// focus-lost notification, so handlers already see nothing held.
void InputService::Dispatch(Application& app, const InputEvent& event) {
    if (recorder_) recorder_(event);
    switch (event.type) {
        case InputEventType::Pause:
            // Key-ups and lifted fingers are not delivered to a backgrounded app.
            state_->ReleaseAll();
            app.NotifyPause(true);
            return;
        case InputEventType::Resume:
            app.NotifyPause(false);
            return;
        case InputEventType::FocusLost:
            state_->ReleaseAll();
            app.NotifyFocus(false);
            return;
        case InputEventType::FocusGained:
            app.NotifyFocus(true);
            return;
        case InputEventType::Quit:
            app.Quit();
            return;
        case InputEventType::Resize:
            Screen::SetSize(static_cast<int>(event.position.x), static_cast<int>(event.position.y));
            return;
        default:
            state_->Apply(event);
            return;
    }
}

void InputService::SetMap(InputMap map) {
    state_->SetMap(std::move(map));
}
const InputMap& InputService::map() const {
    return state_->map();
}
bool InputService::usesSdl() const {
    return sdl_ != nullptr;
}

bool InputService::touchSupported() const {
    return scripted_.touchSupported() || state_->mouseAsTouch() ||
           (sdl_ && sdl_->touchScreenPresent());
}

void InputService::StartTextInput() {
    // The flag is kept even without SDL, so textInputActive also answers correctly for scripted
    // runs.
    textInput_ = true;
    if (sdl_) sdl_->SetTextInput(true);
}

void InputService::StopTextInput() {
    textInput_ = false;
    if (sdl_) sdl_->SetTextInput(false);
}

void InputService::SetCursorVisible(bool visible) {
    cursorVisible_ = visible;
    if (sdl_) sdl_->SetCursorVisible(visible);
}

}  // namespace platform

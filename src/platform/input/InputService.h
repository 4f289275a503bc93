#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/input/InputMap.h"
#include "platform/input/ScriptedInput.h"

namespace platform {

class InputState;
class SdlInputSource;

struct InputServiceOptions {
    enum class Backend {
        // SDL when the current application has a window (not headless), else none.
        Auto,
        // Scripted input only; SDL is never touched.
        None,
        Sdl,
    };
    Backend backend = Backend::Auto;
    // Found through the asset search paths; empty: the built-in map.
    std::string mapPath = "input/default.yaml";
    bool mouseAsTouch = false;
};

// The input runtime. Each frame (PollEvents) it starts a new input frame, applies the
// scripted events, then pumps SDL's events: keys, mouse, wheel, touches, controllers and text
// go to the input state; app background/foreground -> Application::NotifyPause(true/false),
// window focus -> NotifyFocus (losing it releases everything held), quit -> Application::Quit,
// window size -> Screen::SetSize. The SDL backend initialises the events and game-controller
// subsystems itself; the window and video belong to the renderer.
// The newest live service is the one Input reads.
class InputService : public EngineService {
public:
    explicit InputService(InputServiceOptions options = {});
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    static InputService* Current();

    void PollEvents(Application& app) override;

    ScriptedInput& scripted() { return scripted_; }
    // Sees every event applied, scripted or from a device, in order (a recording).
    using Recorder = std::function<void(const InputEvent&)>;
    void SetRecorder(Recorder recorder) { recorder_ = std::move(recorder); }
    void SetMap(InputMap map);
    const InputMap& map() const;
    bool usesSdl() const;

    // For the Input facade.
    InputState& state() { return *state_; }
    bool touchSupported() const;
    void StartTextInput();
    void StopTextInput();
    bool textInputActive() const { return textInput_; }
    void SetCursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }

private:
    void Dispatch(Application& app, const InputEvent& event);

    std::unique_ptr<InputState> state_;
    ScriptedInput scripted_;
    std::unique_ptr<SdlInputSource> sdl_;
    // Reused every frame, so polling allocates nothing in steady state.
    std::vector<InputEvent> applying_;
    std::vector<InputEvent> pumped_;
    bool textInput_ = false;
    bool cursorVisible_ = true;
    Recorder recorder_;
};

}  // namespace platform

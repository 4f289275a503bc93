#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace platform {

class InputState;

// Input made up by a test or a headless run. Everything queued here is applied, in order, at
// the start of the next frame, through the same state machine as the real devices; so a press
// and a release queued together make a press and a release within one frame.
// Positions are pixels from the lower-left corner.
class ScriptedInput {
public:
    void PressKey(Key key);
    void ReleaseKey(Key key);
    // Down and up in the same frame.
    void TapKey(Key key);
    // The first positive control of the named button. False, with an error on the log, when
    // the map has no button of that name.
    bool PressButton(std::string_view name);
    bool ReleaseButton(std::string_view name);

    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    // Moves the pointer to `position`; the movement counts toward this frame's mouse axes.
    void MoveMouse(Vector2 position);
    void Scroll(Vector2 steps);

    void PressPadButton(PadButton button);
    void ReleasePadButton(PadButton button);
    void SetPadAxis(PadAxis axis, float value);

    // `finger` is the script's own name for a finger; Touch::fingerId is handed out as on a
    // device (the lowest free id).
    void BeginTouch(int finger, Vector2 position);
    void MoveTouch(int finger, Vector2 position);
    void EndTouch(int finger);
    void CancelTouch(int finger);

    void Type(std::string_view text);
    // Any event as a device would send it (a replay of a recorded one).
    void Queue(const InputEvent& event) { queue_.push_back(event); }

    // Application events, as the platform would send them.
    void Pause(bool paused);
    void Focus(bool focused);
    void RequestQuit();
    void Resize(int width, int height);

    // Whether Input::touchSupported() reports a touch screen.
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    bool touchSupported() const { return touchSupported_; }

private:
    friend class InputService;
    explicit ScriptedInput(const InputState& state) : state_(state) {}

    void Push(InputEventType type, int code = 0);
    void PushTouch(InputEventType type, int finger, Vector2 position);
    bool PushButton(std::string_view name, InputEventType keyType);

    const InputState& state_;
    std::vector<InputEvent> queue_;
    bool touchSupported_ = false;
};

}  // namespace platform

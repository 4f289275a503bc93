/*
 * Builds input events from code and appends them to a queue, so tests or automation can drive the
 * same path as real devices. Nothing changes when a method is called: InputService takes the whole
 * queue at its next poll and applies it in order, ahead of SDL events. The input map is read only
 * to translate button names into controls.
 */
#include "platform/input/ScriptedInput.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace platform {

void ScriptedInput::Push(InputEventType type, int code) {
    InputEvent event;
    event.type = type;
    event.code = code;
    queue_.push_back(event);
}

// The finger number identifies the source, not the id that queries report: finger 7 alone on the
// screen is given fingerId 0 by InputState.
void ScriptedInput::PushTouch(InputEventType type, int finger, Vector2 position) {
    InputEvent event;
    event.type = type;
    event.finger = finger;
    event.position = position;
    queue_.push_back(event);
}

void ScriptedInput::PressKey(Key key) {
    Push(InputEventType::KeyDown, static_cast<int>(key));
}
void ScriptedInput::ReleaseKey(Key key) {
    Push(InputEventType::KeyUp, static_cast<int>(key));
}
// Both events land in the same frame, so the key shows a down and an up edge but is not held
// afterwards.
void ScriptedInput::TapKey(Key key) {
    PressKey(key);
    ReleaseKey(key);
}

// Only the direction of keyType matters; the device of the bound control decides the event sent.
// The first button axis with that name and a positive control is used, and just its first control.
// The lookup happens now, so changing the map between press and release may pick a different
// control.
bool ScriptedInput::PushButton(std::string_view name, InputEventType keyType) {
    for (const InputAxis& axis : state_.map().axes()) {
        if (axis.name != name || axis.type != AxisType::Button || axis.positive.empty()) continue;
        const InputControl control = axis.positive.front();
        const bool down = keyType == InputEventType::KeyDown;
        switch (control.device) {
            case InputControl::Device::Key:
                Push(down ? InputEventType::KeyDown : InputEventType::KeyUp, control.code);
                break;
            case InputControl::Device::Mouse:
                Push(down ? InputEventType::MouseDown : InputEventType::MouseUp, control.code);
                break;
            case InputControl::Device::Pad:
                Push(down ? InputEventType::PadDown : InputEventType::PadUp, control.code);
                break;
        }
        return true;
    }
    Log::Error("Scripted input: no button named \"" + std::string(name) + "\" in the input map");
    return false;
}

bool ScriptedInput::PressButton(std::string_view name) {
    return PushButton(name, InputEventType::KeyDown);
}
bool ScriptedInput::ReleaseButton(std::string_view name) {
    return PushButton(name, InputEventType::KeyUp);
}

void ScriptedInput::PressMouseButton(int button) {
    Push(InputEventType::MouseDown, button);
}
void ScriptedInput::ReleaseMouseButton(int button) {
    Push(InputEventType::MouseUp, button);
}

void ScriptedInput::MoveMouse(Vector2 position) {
    InputEvent event;
    event.type = InputEventType::MouseMotion;
    event.position = position;
    queue_.push_back(event);
}

void ScriptedInput::Scroll(Vector2 steps) {
    InputEvent event;
    event.type = InputEventType::Wheel;
    // Wheel steps travel in the position field, which InputState adds to the frame's wheel total.
    event.position = steps;
    queue_.push_back(event);
}

void ScriptedInput::PressPadButton(PadButton button) {
    Push(InputEventType::PadDown, static_cast<int>(button));
}
void ScriptedInput::ReleasePadButton(PadButton button) {
    Push(InputEventType::PadUp, static_cast<int>(button));
}
void ScriptedInput::SetPadAxis(PadAxis axis, float value) {
    InputEvent event;
    event.type = InputEventType::PadAxisValue;
    event.code = static_cast<int>(axis);
    // The value travels in x and is clamped when applied, so 1.5 arrives as 1.
    event.position = Vector2(value, 0.0f);
    queue_.push_back(event);
}

void ScriptedInput::BeginTouch(int finger, Vector2 position) {
    PushTouch(InputEventType::TouchBegin, finger, position);
}
void ScriptedInput::MoveTouch(int finger, Vector2 position) {
    PushTouch(InputEventType::TouchMove, finger, position);
}
void ScriptedInput::EndTouch(int finger) {
    // The empty position is a filler: an end event's position is read only if hasPosition is set,
    // which is not done here.
    PushTouch(InputEventType::TouchEnd, finger, {});
}
void ScriptedInput::CancelTouch(int finger) {
    PushTouch(InputEventType::TouchCancel, finger, {});
}

void ScriptedInput::Type(std::string_view text) {
    InputEvent event;
    event.type = InputEventType::Text;
    // The text is copied, so the caller's buffer need not last until the next poll.
    event.text = std::string(text);
    queue_.push_back(std::move(event));
}

void ScriptedInput::Pause(bool paused) {
    Push(paused ? InputEventType::Pause : InputEventType::Resume);
}
void ScriptedInput::Focus(bool focused) {
    Push(focused ? InputEventType::FocusGained : InputEventType::FocusLost);
}
void ScriptedInput::RequestQuit() {
    Push(InputEventType::Quit);
}
void ScriptedInput::Resize(int width, int height) {
    InputEvent event;
    event.type = InputEventType::Resize;
    // The size is carried as floats and cast back to int on dispatch, which is exact for whole
    // numbers up to 16777216.
    event.position = Vector2(static_cast<float>(width), static_cast<float>(height));
    queue_.push_back(event);
}

}  // namespace platform

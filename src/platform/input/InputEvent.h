#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace platform {

// What every input source (the SDL pump, ScriptedInput) turns its events into, so that one
// state machine applies the same edge rules to all of them.
enum class InputEventType : std::uint8_t {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMotion,
    Wheel,
    PadDown,
    PadUp,
    PadAxisValue,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    Text,
    // Application events, handled by the service rather than the state.
    Pause,
    Resume,
    FocusGained,
    FocusLost,
    Quit,
    Resize,
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    // Key, mouse button, PadButton or PadAxis.
    int code = 0;
    // Key auto-repeat: no new press, but text editing keys type again.
    bool repeat = false;
    // `position` is set (mouse button, touch end); otherwise the current position stays.
    bool hasPosition = false;
    // Mouse motion: `delta` is given; otherwise it is the change of position.
    bool hasDelta = false;
    // The source's own finger identity.
    std::int64_t finger = 0;
    // Pixels from the lower-left corner; wheel steps; (value, 0) for a pad axis; (width,
    // height) for Resize.
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    std::string text;
};

}  // namespace platform

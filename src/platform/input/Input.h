#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {

// Physical keys, named after their place on a US keyboard (layout independent, so WASD stays
// WASD on any layout). The device's back key (Android) arrives as Escape.
// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma,
    Period, Slash,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Count
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Game-controller buttons and axes (the common Xbox-style layout).
// clang-format off
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// clang-format on
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

// Sticks in [-1, 1] with +y pointing DOWN, as pads report it; triggers in [0, 1].
enum class PadAxis : std::uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

// Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
inline constexpr int kMouseButtonCount = 5;

// Began (first frame only) -> Moved or Stationary (each later frame) -> Ended or Canceled
// (one frame, then the touch is gone). A touch that begins and ends within one frame still
// shows Began first and Ended in the next frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable for the life of the touch: the lowest id not held by another touch.
    int fingerId = 0;
    // Pixels from the lower-left corner of the screen.
    Vector2 position{0.0f};
    // Movement since the previous frame, in pixels (zero in the Began frame).
    Vector2 deltaPosition{0.0f};
    // Real seconds between the last two changes of this touch.
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap, 2 for a quick second tap near the first, and so on.
    int tapCount = 1;
};

std::string_view KeyName(Key key);
// The name used in input map files ("a", "7", "space", "left shift", "up", "/", "keypad 4").
std::optional<Key> KeyFromName(std::string_view name);

// The input of this frame, as the live InputService sees it. Edges (…Down / …Up) hold for
// exactly the frame in which they happened. Named buttons and axes come from the input map
// (assets/input/default.yaml). Without an InputService every query reads "nothing pressed"
// against the built-in map.
class Input {
public:
    // Named buttons: a button is held while any of its positive controls is held. Down is the
    // frame it went from released to held (even if released again in that frame); Up the
    // frame it went back to fully released. Only button-type entries take part. An undefined
    // name logs an error and reads false.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Named axes, the strongest entry of that name winning. Key axes move toward their target
    // (-1, 0 or 1) at `sensitivity` per second and fall back to 0 at `gravity` per second;
    // `snap` jumps to 0 first when the opposite direction is pressed; values below `dead` read
    // 0. Mouse axes are this frame's movement (pixels, or wheel steps) times `sensitivity`.
    // Controller axes are the stick value past the dead zone, rescaled, times `sensitivity`.
    // `invert` negates the result. An undefined name logs an error and reads 0.
    static float GetAxis(std::string_view name);
    // As GetAxis without smoothing: key axes read exactly -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    // The checked forms for names typed by the player: nullopt when the name is undefined,
    // and nothing is logged.
    static std::optional<float> TryGetAxis(std::string_view name);
    static std::optional<float> TryGetAxisRaw(std::string_view name);
    static bool HasAxis(std::string_view name);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Pixels from the lower-left corner.
    static Vector2 mousePosition();
    // This frame's movement in pixels, +y up.
    static Vector2 mouseDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The interface took this press of `button` (it went down over a widget): named buttons
    // and axes ("Fire1") leave it out until it is released, so it does not reach the game.
    static void ClaimMouseButton(int button);
    // This frame's wheel steps, +y away from the user.
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // Touches in the order their fingers came down. An index out of range logs an error and
    // returns a cancelled touch.
    static Touch GetTouch(int index);
    // True when a touch screen is present, mouse-as-touch is on, or a script says so.
    static bool touchSupported();
    // When off, a finger landing while another is down is ignored.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    // Mouse button 0 drives a touch, to try the touch controls on a desktop.
    static bool mouseAsTouch();
    static void SetMouseAsTouch(bool enabled);
    // The first finger also drives the mouse (position, button 0, movement), so mouse-style
    // controls work on a touch screen. On by default.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool enabled);

    // Text typed this frame: characters as entered, '\b' for each backspace and '\n' for
    // Return.
    static const std::string& inputString();
    // Asks for the on-screen keyboard (or the desktop's text composition) for an input field.
    static void StartTextInput();
    static void StopTextInput();
    static bool textInputActive();

    // The system pointer (desktops): shown or hidden. Without a window it is only remembered.
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);
};

}  // namespace platform

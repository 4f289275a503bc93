/*
 * Drains SDL's event queue and rewrites what it understands as platform input events, in the order
 * SDL delivered them. Pump polls until the queue is empty and hands each event to Impl::Translate,
 * which looks codes up in the helper functions, turns positions into pixels with y up, and appends
 * to the caller's vector. Game controllers are merged into one virtual pad: each pad's own state
 * sits in a map, while hold counts and last reported axis values decide when the merged state has
 * changed enough to send an event. Open has to start SDL's event subsystem first, and the Impl
 * destructor closes the pads before it gives the subsystems back.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

// Translate puts SDL's button number straight into the event's code, with no table in between.
// These checks at chosen points of the enum stop the build if the two numberings drift apart.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A) &&
              SDL_CONTROLLER_BUTTON_BACK == static_cast<int>(PadButton::Back) &&
              SDL_CONTROLLER_BUTTON_LEFTSHOULDER == static_cast<int>(PadButton::LeftShoulder) &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight));
// The same goes for axes: SDL's axis number indexes Pad::axes and becomes the event code
// unchanged.
static_assert(SDL_CONTROLLER_AXIS_LEFTX == static_cast<int>(PadAxis::LeftX) &&
              SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));

// Relies on Key's enumerators running in the same order, without gaps, as SDL's. Starting at
// Key::Digit1 with 2 steps, the result has to be the key for 3.
std::optional<Key> Offset(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

// Works on scancodes, which name a key by its place on the keyboard, so the result does not depend
// on the user's layout. Runs that both enums share are shifted by arithmetic and the rest go
// through the switch. A key with no counterpart gives nullopt, and Translate then sends nothing
// for it.
std::optional<Key> KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return Offset(Key::A, code - SDL_SCANCODE_A);
    // SDL places 0 after 9, so the run stops at 9 and zero has a case of its own below. The same
    // is true of the keypad digits.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return Offset(Key::Digit1, code - SDL_SCANCODE_1);
    }
    // SDL's F13 and later keys do not follow F12 directly, so the run cannot simply be extended.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return Offset(Key::F1, code - SDL_SCANCODE_F1);
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return Offset(Key::Keypad1, code - SDL_SCANCODE_KP_1);
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        // The device's back key.
        case SDL_SCANCODE_AC_BACK:
            // Two scancodes lead to Escape, so holding both sends two key-down events with the
            // same code.
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_CAPSLOCK:
            return Key::CapsLock;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Quote;
        case SDL_SCANCODE_GRAVE:
            return Key::BackQuote;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_KP_0:
            return Key::Keypad0;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS:
            return Key::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return Key::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY:
            return Key::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE:
            return Key::KeypadDivide;
        case SDL_SCANCODE_KP_PERIOD:
            return Key::KeypadPeriod;
        default:
            return std::nullopt;
    }
}

// SDL counts left, middle, right as 1, 2, 3, while here right is 1 and middle is 2. That swap is
// why a plain subtraction will not do.
std::optional<int> MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return std::nullopt;
    }
}

// Window points (y down) to drawable pixels from the lower-left corner.
struct WindowPixels {
    // With a scale of 1, points pass through unscaled when the window or its sizes cannot be read.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float height = 0.0f;

    // The height starts as the screen's, so y can still be flipped if the window lookup fails. A
    // window with usable sizes replaces it. Sizes are read anew for each event, so a resize takes
    // effect at once.
    explicit WindowPixels(Uint32 windowId) : height(static_cast<float>(Screen::height())) {
        SDL_Window* window = SDL_GetWindowFromID(windowId);
        if (!window) return;
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // A window size of zero would divide by zero below, and a drawable size of zero would
        // squash the points together. The defaults stay in force instead.
        if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
        // A window of 800x600 points with a 1600x1200 drawable gives a scale of 2, so the point
        // (10, 20) becomes (20, 1160).
        scaleX = static_cast<float>(dw) / static_cast<float>(w);
        scaleY = static_cast<float>(dh) / static_cast<float>(h);
        height = static_cast<float>(dh);
    }
    Vector2 Point(float x, float y) const { return {x * scaleX, height - y * scaleY}; }
    // A movement has no origin, so y changes sign but the height plays no part. At scale 2, a move
    // of (3, 5) becomes (6, -10).
    Vector2 Movement(float dx, float dy) const { return {dx * scaleX, -dy * scaleY}; }
};

// Puts the device in the upper half and the finger in the lower, so equal finger numbers on two
// devices stay apart: device 1 with finger 2 gives 0x100000002.
std::int64_t FingerSource(SDL_TouchID touch, SDL_FingerID finger) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(touch) << 32) ^
                                     static_cast<std::uint64_t>(finger));
}

// SDL reports fingers as fractions of the window with y down, so the screen size is applied here
// and WindowPixels is not needed. On an 800x600 screen, (0.25, 0.25) becomes (200, 450).
Vector2 TouchPixels(float x, float y) {
    return {x * static_cast<float>(Screen::width()),
            (1.0f - y) * static_cast<float>(Screen::height())};
}

// Everything but type and code keeps its default. A caller that fills in a mouse or touch position
// or a delta also has to raise the matching flag.
InputEvent Make(InputEventType type, int code = 0) {
    InputEvent event;
    event.type = type;
    event.code = code;
    return event;
}

}  // namespace

// Keeps SDL's types out of the header, so users of SdlInputSource need not include SDL.
struct SdlInputSource::Impl {
    // One open controller and its last known state. The map entry owns the raw pointer, which
    // RemovePad or the destructor closes. State is kept per pad so that unplugging one can take
    // back just its own share of the merged state.
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, kPadButtonCount> held{};
        std::array<float, kPadAxisCount> axes{};
    };

    // The subsystems that Open really started. It stays 0 when none did, and the destructor then
    // has nothing to quit.
    Uint32 subsystems = 0;
    // Several pads act as one: a button is held while any pad holds it; each axis reads the
    // pad that pushes it furthest.
    std::unordered_map<SDL_JoystickID, Pad> pads;
    // How many pads hold each button. With A down on two pads the count is 2, and PadUp goes out
    // once both have let go.
    std::array<int, kPadButtonCount> heldCount{};
    // The merged value last sent for each axis; ReportAxis compares against it to stay quiet when
    // nothing changed.
    std::array<float, kPadAxisCount> reportedAxes{};

    // The controllers go first, because closing one needs the controller subsystem still running.
    ~Impl() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
        if (subsystems != 0) SDL_QuitSubSystem(subsystems);
    }

    // One SDL event may give no input event, one, or several: an unmapped key is dropped, while
    // unplugging a pad can release a number of buttons and axes.
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        switch (e.type) {
            case SDL_QUIT:
                out.push_back(Make(InputEventType::Quit));
                break;
            // Pausing follows SDL's notice that the app is about to leave the foreground, and
            // resuming its notice that the app is back, so the running state covers no time in the
            // background.
            case SDL_APP_WILLENTERBACKGROUND:
                out.push_back(Make(InputEventType::Pause));
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.push_back(Make(InputEventType::Resume));
                break;
            case SDL_WINDOWEVENT:
                Window(e.window, out);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const auto key = KeyOf(e.key.keysym.scancode)) {
                    InputEvent event = Make(
                        e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                        static_cast<int>(*key));
                    // SDL sends more key-down events while a key is held. The flag lets the
                    // receiver tell them from a fresh press.
                    event.repeat = e.key.repeat != 0;
                    out.push_back(event);
                }
                break;
            case SDL_TEXTINPUT: {
                // Text comes in events of its own, as UTF-8 with layout and composition already
                // applied; the key events beside it name physical keys.
                InputEvent event = Make(InputEventType::Text);
                event.text = e.text.text;
                out.push_back(std::move(event));
                break;
            }
            case SDL_MOUSEMOTION: {
                // Touches drive the mouse through the input state itself.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const WindowPixels pixels(e.motion.windowID);
                InputEvent event = Make(InputEventType::MouseMotion);
                event.position =
                    pixels.Point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // SDL's own relative movement is passed on, so the receiver need not work it out
                // from successive positions.
                event.delta = pixels.Movement(static_cast<float>(e.motion.xrel),
                                              static_cast<float>(e.motion.yrel));
                event.hasDelta = true;
                out.push_back(event);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const auto button = MouseButtonOf(e.button.button);
                if (e.button.which == SDL_TOUCH_MOUSEID || !button) break;
                InputEvent event = Make(e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown
                                                                      : InputEventType::MouseUp,
                                        *button);
                // A click carries its own position, so it lands in the right place even with no
                // motion event before it.
                event.position =
                    WindowPixels(e.button.windowID)
                        .Point(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                event.hasPosition = true;
                out.push_back(event);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // With reversed scrolling SDL marks the event as flipped and gives amounts of
                // opposite sign. A flipped -1 becomes +1, the same as an ordinary step up.
                const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                InputEvent event = Make(InputEventType::Wheel);
                // For the wheel, position holds steps rather than a place. The precise values keep
                // the fractions that touchpads and fine wheels send.
                event.position = Vector2(e.wheel.preciseX, e.wheel.preciseY) * sign;
                out.push_back(event);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Mouse-as-touch is done by the input state, not by SDL's imitation.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const InputEventType type = e.type == SDL_FINGERDOWN ? InputEventType::TouchBegin
                                            : e.type == SDL_FINGERUP ? InputEventType::TouchEnd
                                                                     : InputEventType::TouchMove;
                InputEvent event = Make(type);
                event.finger = FingerSource(e.tfinger.touchId, e.tfinger.fingerId);
                event.position = TouchPixels(e.tfinger.x, e.tfinger.y);
                event.hasPosition = true;
                out.push_back(event);
                break;
            }
            // In this event `which` is a device index, but in the removal event below it is an
            // instance id. The two are not interchangeable.
            case SDL_CONTROLLERDEVICEADDED:
                AddPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                RemovePad(e.cdevice.which, out);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const auto found = pads.find(e.cbutton.which);
                // Pads that were never opened are unknown here, and SDL has buttons beyond the
                // ones mapped. Both are dropped, since the number indexes fixed arrays.
                if (found == pads.end() || e.cbutton.button >= kPadButtonCount) break;
                SetButton(found->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, out);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                const auto found = pads.find(e.caxis.which);
                if (found == pads.end() || e.caxis.axis >= kPadAxisCount) break;
                // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1
                // and is pulled back to it. A value of 16384 gives about 0.5.
                found->second.axes[e.caxis.axis] =
                    std::fmax(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
                ReportAxis(e.caxis.axis, out);
                break;
            }
            default:
                break;
        }
    }

    void Window(const SDL_WindowEvent& w, std::vector<InputEvent>& out) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.push_back(Make(InputEventType::FocusGained));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.push_back(Make(InputEventType::FocusLost));
                break;
            // SDL sends this for resizes by the user and by the program alike. Its other resize
            // event comes in addition, so handling both would report one change twice.
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // The event gives window points. They serve as the answer only when the drawable's
                // size in pixels cannot be read.
                int width = w.data1;
                int height = w.data2;
                if (SDL_Window* window = SDL_GetWindowFromID(w.windowID)) {
                    int dw = 0, dh = 0;
                    SDL_GL_GetDrawableSize(window, &dw, &dh);
                    if (dw > 0 && dh > 0) {
                        width = dw;
                        height = dh;
                    }
                }
                InputEvent event = Make(InputEventType::Resize);
                event.position = Vector2(static_cast<float>(width), static_cast<float>(height));
                out.push_back(event);
                break;
            }
            default:
                break;
        }
    }

    void AddPad(int deviceIndex) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // Opening a controller twice raises SDL's reference count, and the single close in
        // RemovePad would then not release it.
        if (pads.count(id) != 0) return;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) {
            Log::Warning(std::string("Game controller could not be opened: ") + SDL_GetError());
            return;
        }
        // Filed under the instance id, which the later button, axis and removal events carry. A
        // device index can shift as pads come and go. The new entry starts with nothing held and
        // its axes at 0.
        pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))].controller =
            controller;
    }

    void RemovePad(SDL_JoystickID id, std::vector<InputEvent>& out) {
        const auto found = pads.find(id);
        if (found == pads.end()) return;
        Pad& pad = found->second;
        // Releasing through SetButton lowers the shared counts by this pad's part, so a button
        // that another pad still holds sends no PadUp.
        for (int b = 0; b < kPadButtonCount; ++b) SetButton(pad, b, false, out);
        // The pad is still in the map when the axes are reported, so its values must be zero first
        // or they could win again.
        pad.axes.fill(0.0f);
        for (int a = 0; a < kPadAxisCount; ++a) ReportAxis(a, out);
        // `pad` refers into the map, so the controller is closed before the entry is erased.
        SDL_GameControllerClose(pad.controller);
        pads.erase(found);
    }

    void SetButton(Pad& pad, int button, bool down, std::vector<InputEvent>& out) {
        const auto b = static_cast<std::size_t>(button);
        // A repeated state must not touch the count: a second "down" from one pad would leave the
        // button held for good after one release.
        if (pad.held[b] == down) return;
        pad.held[b] = down;
        heldCount[b] += down ? 1 : -1;
        // An event goes out as the count rises from 0 to 1 or falls from 1 to 0. A second pad
        // pressing the same button takes it from 1 to 2 and sends nothing.
        if (down && heldCount[b] == 1) out.push_back(Make(InputEventType::PadDown, button));
        if (!down && heldCount[b] == 0) out.push_back(Make(InputEventType::PadUp, button));
    }

    void ReportAxis(int axis, std::vector<InputEvent>& out) {
        const auto a = static_cast<std::size_t>(axis);
        // With pads at 0.3 and -0.8 the result is -0.8, and once the second returns to 0 the first
        // one's 0.3 is reported. On equal strength the pad met first in the map wins.
        float strongest = 0.0f;
        for (const auto& [id, pad] : pads) {
            if (std::fabs(pad.axes[a]) > std::fabs(strongest)) strongest = pad.axes[a];
        }
        // An exact comparison is enough, because both sides are copies of stored values and not
        // fresh arithmetic.
        if (strongest == reportedAxes[a]) return;
        reportedAxes[a] = strongest;
        InputEvent event = Make(InputEventType::PadAxisValue, axis);
        event.position = Vector2(strongest, 0.0f);
        out.push_back(event);
    }
};

// Tries events with controllers, then events alone, and gives up only if both fail, so a machine
// without controller support keeps its other input. SDL counts each start of a subsystem, so the
// quit in the destructor takes back just this one.
std::unique_ptr<SdlInputSource> SdlInputSource::Open() {
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
        impl->subsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
    } else if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        Log::Warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
        impl->subsystems = SDL_INIT_EVENTS;
    } else {
        Log::Error(std::string("Input events are unavailable: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, which make_unique cannot reach.
    return std::unique_ptr<SdlInputSource>(new SdlInputSource(std::move(impl)));
}

SdlInputSource::SdlInputSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
SdlInputSource::~SdlInputSource() = default;

void SdlInputSource::Pump(std::vector<InputEvent>& out) {
    // Polling also gathers new events from the operating system, so it has to happen regularly and
    // on the thread that set up video. `out` is not cleared here; emptying it is up to the caller.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) impl_->Translate(event, out);
}

bool SdlInputSource::touchScreenPresent() const {
    const int devices = SDL_GetNumTouchDevices();
    for (int i = 0; i < devices; ++i) {
        const SDL_TouchID id = SDL_GetTouchDevice(i);
        // Direct devices are touch screens. Trackpads count as indirect and do not make the answer
        // true, nor does SDL's mouse imitation.
        if (id != SDL_MOUSE_TOUCHID && SDL_GetTouchDeviceType(id) == SDL_TOUCH_DEVICE_DIRECT) {
            return true;
        }
    }
    return false;
}

void SdlInputSource::SetTextInput(bool active) {
    // Returns without a word when video is not running, so a headless run may call this.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlInputSource::SetCursorVisible(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform

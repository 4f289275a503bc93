/*
 * Answers the static input queries from one InputState: that of the live InputService, or a shared
 * idle one while no service exists. The choice is made again on every call, so nothing here holds
 * on to a state between calls. Named buttons and axes go through two helpers that turn an
 * undefined name into a log line and a neutral value, while the Try forms pass the empty result
 * on. Text entry, touch support and the cursor are asked of the service itself and have their own
 * answers without one.
 */
#include "platform/input/Input.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputService.h"
#include "platform/input/InputState.h"

namespace platform {
namespace {

// Read when no service lives: nothing is pressed, the built-in names are defined.
InputState& Idle() {
    // Built on first use and kept until exit. It is writable: SetMultiTouchEnabled without a
    // service changes this object, and later queries without a service see the change.
    static InputState state;
    return state;
}

InputState& State() {
    InputService* service = InputService::Current();
    return service ? service->state() : Idle();
}

void NotSetUp(std::string_view kind, std::string_view name) {
    Log::Error("Input " + std::string(kind) + " " + std::string(name) + " is not setup.");
}

// An empty optional means an undefined button, while a defined one at rest gives a real false.
// Only the first case reports, and it does so on every call.
bool ButtonEdge(std::string_view name, InputState::Edge edge) {
    if (const auto value = State().Button(name, edge)) return *value;
    NotSetUp("Button", name);
    return false;
}

float AxisOrZero(std::string_view name, bool raw) {
    if (const auto value = State().Axis(name, raw, Time::unscaledDeltaTime())) return *value;
    NotSetUp("Axis", name);
    return 0.0f;
}

// Indices 0 to 4 pass. The mouse methods test this before they use the state, so -1 or 5 reads as
// not pressed, or claims nothing, without a log line.
bool ValidMouseButton(int button) {
    return button >= 0 && button < kMouseButtonCount;
}

}  // namespace

bool Input::GetButton(std::string_view name) {
    return ButtonEdge(name, InputState::Edge::Held);
}
bool Input::GetButtonDown(std::string_view name) {
    return ButtonEdge(name, InputState::Edge::Down);
}
bool Input::GetButtonUp(std::string_view name) {
    return ButtonEdge(name, InputState::Edge::Up);
}

float Input::GetAxis(std::string_view name) {
    return AxisOrZero(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return AxisOrZero(name, true);
}
std::optional<float> Input::TryGetAxis(std::string_view name) {
    return State().Axis(name, false, Time::unscaledDeltaTime());
}
std::optional<float> Input::TryGetAxisRaw(std::string_view name) {
    return State().Axis(name, true, Time::unscaledDeltaTime());
}
// Compares names only, whatever the entry type, so it is true for "Fire1" as well as "Horizontal"
// in the built-in map.
bool Input::HasAxis(std::string_view name) {
    return State().map().Has(name);
}

bool Input::GetKey(Key key) {
    return State().Held(InputControl::Of(key));
}
bool Input::GetKeyDown(Key key) {
    return State().Down(InputControl::Of(key));
}
bool Input::GetKeyUp(Key key) {
    return State().Up(InputControl::Of(key));
}

Vector2 Input::mousePosition() {
    return State().mousePosition();
}
Vector2 Input::mouseDelta() {
    return State().mouseDelta();
}
bool Input::GetMouseButton(int button) {
    return ValidMouseButton(button) && State().Held(InputControl::Mouse(button));
}
bool Input::GetMouseButtonDown(int button) {
    return ValidMouseButton(button) && State().Down(InputControl::Mouse(button));
}
bool Input::GetMouseButtonUp(int button) {
    return ValidMouseButton(button) && State().Up(InputControl::Mouse(button));
}
void Input::ClaimMouseButton(int button) {
    if (ValidMouseButton(button)) State().ClaimMouseButton(button);
}
Vector2 Input::mouseScrollDelta() {
    return State().wheel();
}

int Input::touchCount() {
    return State().touchCount();
}

Touch Input::GetTouch(int index) {
    const InputState& state = State();
    if (index >= 0 && index < state.touchCount()) return state.touch(index);
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
               std::to_string(state.touchCount()) + " touches)");
    // With two touches, index 2 lands here. A default Touch has phase Began, which a caller would
    // take for a new finger, hence the explicit Canceled.
    Touch none;
    none.phase = TouchPhase::Canceled;
    return none;
}

bool Input::touchSupported() {
    const InputService* service = InputService::Current();
    return service ? service->touchSupported() : false;
}

bool Input::multiTouchEnabled() {
    return State().multiTouchEnabled;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    State().multiTouchEnabled = enabled;
}
bool Input::mouseAsTouch() {
    return State().mouseAsTouch();
}
void Input::SetMouseAsTouch(bool enabled) {
    State().SetMouseAsTouch(enabled);
}
bool Input::simulateMouseWithTouches() {
    return State().simulateMouseWithTouches;
}
void Input::SetSimulateMouseWithTouches(bool enabled) {
    State().simulateMouseWithTouches = enabled;
}

// Returns a reference into the current state, so copy the text if it must outlast that state.
const std::string& Input::inputString() {
    return State().inputString();
}

void Input::StartTextInput() {
    if (InputService* service = InputService::Current()) service->StartTextInput();
}
void Input::StopTextInput() {
    if (InputService* service = InputService::Current()) service->StopTextInput();
}
bool Input::textInputActive() {
    const InputService* service = InputService::Current();
    return service && service->textInputActive();
}

bool Input::cursorVisible() {
    const InputService* service = InputService::Current();
    // Without a service the pointer counts as visible, and SetCursorVisible does nothing.
    return !service || service->cursorVisible();
}
void Input::SetCursorVisible(bool visible) {
    if (InputService* service = InputService::Current()) service->SetCursorVisible(visible);
}

}  // namespace platform

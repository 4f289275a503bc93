/*
 * Turns a stream of input events into state that can be queried for one frame: held controls with
 * their down and up edges, touches, pointer movement, text and smoothed axes. BeginFrame clears
 * the per-frame values, Apply changes slots and touch records, and queries then read them directly
 * or through names in the input map. Mouse and touch can each drive the other, with separate
 * fields recording which source is in charge. A touch lasts over several frames, and one that
 * begins and ends within a frame has its end held back to the next.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Screen.h"

namespace platform {
namespace {

// The touch that mouse-as-touch drives; no touch screen hands out this id.
constexpr std::int64_t kMouseTouchSource = std::numeric_limits<std::int64_t>::min();
// A second tap counts as a multi-tap within this time and a quarter inch of the first.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapInches = 0.25f;

// Codes index the fixed slot arrays directly, so each must lie from 0 up to, but not including,
// its device's count.
bool ValidControl(InputControl control) {
    switch (control.device) {
        case InputControl::Device::Key:
            return control.code >= 0 && control.code < kKeyCount;
        case InputControl::Device::Mouse:
            return control.code >= 0 && control.code < kMouseButtonCount;
        case InputControl::Device::Pad:
            return control.code >= 0 && control.code < kPadButtonCount;
    }
    return false;
}

// A touch whose end is still pending is not finished by this test, since its phase is still Began.
bool Finished(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

}  // namespace

InputState::InputState(InputMap map) {
    SetMap(std::move(map));
}

// The name index and the smoothed values both refer to positions in map_.axes(), so all three are
// replaced together. Several axes may share a name, and each name therefore keeps a list of
// positions. Smoothing restarts from zero.
void InputState::SetMap(InputMap map) {
    map_ = std::move(map);
    byName_.clear();
    for (std::size_t i = 0; i < map_.axes().size(); ++i) {
        byName_[map_.axes()[i].name].push_back(i);
    }
    smoothed_.assign(map_.axes().size(), 0.0f);
}

// Invalid controls all share one fallback slot, so callers that write must pass a valid control;
// otherwise a press would show on every invalid one. Apply checks event codes for this reason.
InputState::ControlSlot& InputState::Slot(InputControl control) {
    return const_cast<ControlSlot&>(std::as_const(*this).Slot(control));
}

const InputState::ControlSlot& InputState::Slot(InputControl control) const {
    // A control built in code may name a button that does not exist: it is never held.
    static ControlSlot none;
    if (!ValidControl(control)) return none;
    const auto index = static_cast<std::size_t>(control.code);
    switch (control.device) {
        case InputControl::Device::Mouse:
            return mouseButtons_[index];
        case InputControl::Device::Pad:
            return padButtons_[index];
        case InputControl::Device::Key:
            break;
    }
    return keys_[index];
}

void InputState::BeginFrame(double now, float previousFrameDelta) {
    // A step still owed belongs to the previous frame, so it must run before claims expire below
    // and before new events change what is held.
    if (axesPending_) StepAxes(previousFrameDelta);
    axesPending_ = false;
    now_ = now;

    auto startFrame = [](auto& slots) {
        for (ControlSlot& slot : slots) {
            slot.down = false;
            slot.up = false;
            slot.heldAtStart = slot.held;
        }
    };
    startFrame(keys_);
    startFrame(mouseButtons_);
    // A claim outlives the release by the rest of that frame, so the up edge stays hidden from
    // named buttons too. It is dropped here at the next frame start if the button is no longer
    // held.
    for (ControlSlot& slot : mouseButtons_) slot.claimed = slot.claimed && slot.held;
    startFrame(padButtons_);
    mouseDelta_ = Vector2(0.0f);
    wheel_ = Vector2(0.0f);
    inputString_.clear();

    // Ended and cancelled touches have been visible for one frame by now. Removing them also frees
    // their finger ids.
    std::erase_if(touches_, [](const TouchRecord& record) { return Finished(record.touch); });
    for (TouchRecord& record : touches_) {
        record.touch.deltaPosition = Vector2(0.0f);
        // A tap that began and lifted in frame 10 shows Began in frame 10, Ended in frame 11, and
        // is erased at the start of frame 12.
        if (record.endPending || record.cancelPending) {
            record.touch.phase = record.endPending ? TouchPhase::Ended : TouchPhase::Canceled;
            record.touch.deltaTime = static_cast<float>(now_ - record.lastChange);
            record.lastChange = now_;
            record.endPending = false;
            record.cancelPending = false;
        } else {
            record.touch.phase = TouchPhase::Stationary;
        }
    }
}

void InputState::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::KeyDown: {
            const InputControl key{InputControl::Device::Key, event.code};
            if (!ValidControl(key)) return;
            // A repeat makes no new press, but it still reaches the text lines below, so holding
            // Backspace keeps adding '\b'.
            if (!event.repeat) Press(key);
            const auto which = static_cast<Key>(event.code);
            if (which == Key::Backspace) inputString_ += '\b';
            if (which == Key::Return || which == Key::KeypadEnter) inputString_ += '\n';
            return;
        }
        case InputEventType::KeyUp:
            if (ValidControl({InputControl::Device::Key, event.code})) {
                Release({InputControl::Device::Key, event.code});
            }
            return;
        case InputEventType::MouseDown:
            if (!ValidControl(InputControl::Mouse(event.code))) return;
            if (event.hasPosition) mousePosition_ = event.position;
            Press(InputControl::Mouse(event.code));
            if (event.code == 0 && mouseAsTouch_ && !mouseTouchLive_) {
                mouseTouchLive_ = true;
                BeginTouch(kMouseTouchSource, mousePosition_);
            }
            return;
        case InputEventType::MouseUp:
            if (!ValidControl(InputControl::Mouse(event.code))) return;
            // The move comes before the release so that a touch driven by the mouse ends at the
            // final position. The delta is worked out from the old mousePosition_ before MoveMouse
            // overwrites it.
            if (event.hasPosition) MoveMouse(event.position, event.position - mousePosition_);
            Release(InputControl::Mouse(event.code));
            if (event.code == 0 && mouseTouchLive_) {
                mouseTouchLive_ = false;
                EndTouch(kMouseTouchSource, false);
            }
            return;
        case InputEventType::MouseMotion:
            // Without a delta from the source, movement is the difference from the last known
            // position: going from (10, 5) to (14, 5) gives (4, 0).
            MoveMouse(event.position,
                      event.hasDelta ? event.delta : event.position - mousePosition_);
            return;
        case InputEventType::Wheel:
            wheel_ += event.position;
            return;
        case InputEventType::PadDown:
            if (ValidControl({InputControl::Device::Pad, event.code})) {
                Press({InputControl::Device::Pad, event.code});
            }
            return;
        case InputEventType::PadUp:
            if (ValidControl({InputControl::Device::Pad, event.code})) {
                Release({InputControl::Device::Pad, event.code});
            }
            return;
        case InputEventType::PadAxisValue:
            if (event.code >= 0 && event.code < kPadAxisCount) {
                padAxes_[static_cast<std::size_t>(event.code)] =
                    math::Clamp(event.position.x, -1.0f, 1.0f);
            }
            return;
        case InputEventType::TouchBegin:
            BeginTouch(event.finger, event.position);
            return;
        case InputEventType::TouchMove:
            MoveTouch(event.finger, event.position);
            return;
        case InputEventType::TouchEnd:
            // The last position is applied while the touch is still live, because MoveTouch
            // ignores one that has ended.
            if (event.hasPosition) MoveTouch(event.finger, event.position);
            EndTouch(event.finger, false);
            return;
        case InputEventType::TouchCancel:
            EndTouch(event.finger, true);
            return;
        case InputEventType::Text:
            inputString_ += event.text;
            return;
        // These concern the application rather than input state; InputService::Dispatch handles
        // them before they get here.
        case InputEventType::Pause:
        case InputEventType::Resume:
        case InputEventType::FocusGained:
        case InputEventType::FocusLost:
        case InputEventType::Quit:
        case InputEventType::Resize:
            return;
    }
}

// Controls that were held get an up edge, so code waiting for a release still sees one this frame.
// Controls that were already up get none.
void InputState::ReleaseAll() {
    auto releaseAll = [](auto& slots) {
        for (ControlSlot& slot : slots) {
            if (slot.held) {
                slot.held = false;
                slot.up = true;
            }
        }
    };
    releaseAll(keys_);
    releaseAll(mouseButtons_);
    releaseAll(padButtons_);
    padAxes_.fill(0.0f);
    // EndTouch changes records without erasing any, so the index stays valid. Touches already
    // ended or pending are left as they are.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        EndTouch(touches_[i].source, true);
    }
    mouseTouchLive_ = false;
    mouseFinger_.reset();
}

// Turning this on while the left button is down starts no touch; the next press of button 0 does.
void InputState::SetMouseAsTouch(bool enabled) {
    if (!enabled && mouseTouchLive_) {
        mouseTouchLive_ = false;
        // Called between frames: the cancel shows in the next one.
        if (TouchRecord* record = LiveTouch(kMouseTouchSource)) record->cancelPending = true;
    }
    mouseAsTouch_ = enabled;
}

// Pressing a held control adds no second down edge. A press and release within one frame leaves
// down and up both true and held false, so a quick tap is not lost.
void InputState::Press(InputControl control) {
    ControlSlot& slot = Slot(control);
    if (slot.held) return;
    slot.held = true;
    slot.down = true;
}

void InputState::Release(InputControl control) {
    ControlSlot& slot = Slot(control);
    if (!slot.held) return;
    slot.held = false;
    slot.up = true;
}

// Movement adds up over the frame, so several motion events give one total delta.
void InputState::MoveMouse(Vector2 position, Vector2 delta) {
    mousePosition_ = position;
    mouseDelta_ += delta;
    if (mouseTouchLive_) MoveTouch(kMouseTouchSource, position);
}

// One source may own an ended record and a new live one in the same frame when a finger lifts and
// returns. Skipping ended and pending records makes changes land on the new one.
InputState::TouchRecord* InputState::LiveTouch(std::int64_t source) {
    for (TouchRecord& record : touches_) {
        if (record.source == source && !Finished(record.touch) && !record.endPending &&
            !record.cancelPending) {
            return &record;
        }
    }
    return nullptr;
}

// Picks the lowest id not in the list, counting ended touches still shown this frame. With 0 and 2
// taken it returns 1.
int InputState::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(touches_.begin(), touches_.end(), [id](const TouchRecord& r) {
            return r.touch.fingerId == id;
        });
        if (!used) return id;
    }
}

void InputState::BeginTouch(std::int64_t source, Vector2 position) {
    // A second begin for a touch that is still live counts as a move, so one source never has two
    // live records.
    if (LiveTouch(source)) {
        MoveTouch(source, position);
        return;
    }
    // An ignored finger gets no record, so its later moves and lift find no live touch and do
    // nothing.
    if (!multiTouchEnabled) {
        for (const TouchRecord& record : touches_) {
            if (!Finished(record.touch) && !record.endPending && !record.cancelPending) return;
        }
    }
    TouchRecord record;
    record.source = source;
    record.lastChange = now_;
    record.touch.fingerId = FreeFingerId();
    record.touch.position = position;
    record.touch.phase = TouchPhase::Began;
    // At 160 dpi the radius is 160 * 0.25 = 40; the floor of 1 keeps it usable when the dpi is
    // tiny or zero. Time runs from the previous lift: after one at 2.0 s, a nearby touch at 2.4 s
    // has tapCount 2, while one at 2.6 s starts again at 1.
    const float tapRadius = std::max(1.0f, Screen::dpi() * kMultiTapInches);
    const bool multiTap = now_ - lastTapTime_ <= kMultiTapSeconds &&
                          glm::length(position - lastTapPosition_) <= tapRadius;
    record.touch.tapCount = multiTap ? lastTapCount_ + 1 : 1;
    touches_.push_back(record);

    // The mouse-driven touch is excluded, or the mouse would end up driving itself. The first
    // finger to take the pointer keeps it until that finger ends.
    if (simulateMouseWithTouches && source != kMouseTouchSource && !mouseFinger_) {
        mouseFinger_ = source;
        // The pointer jumps to the finger without a movement, so a drag starts from rest.
        mousePosition_ = position;
        Press(InputControl::Mouse(0));
    }
}

void InputState::MoveTouch(std::int64_t source, Vector2 position) {
    TouchRecord* record = LiveTouch(source);
    if (!record || record->touch.position == position) return;
    Touch& touch = record->touch;
    const Vector2 step = position - touch.position;
    touch.position = position;
    // A move in the first frame updates the position but keeps Began and a zero delta, so the
    // start is not hidden. Later moves add up: 10 to 13 to 18 in one frame gives a delta of 8.
    if (touch.phase != TouchPhase::Began) {
        touch.deltaPosition += step;
        touch.phase = TouchPhase::Moved;
        // After the first change in a frame lastChange equals now_, so later ones must not
        // overwrite deltaTime with zero.
        if (record->lastChange < now_) {
            touch.deltaTime = static_cast<float>(now_ - record->lastChange);
            record->lastChange = now_;
        }
    }
    if (mouseFinger_ == source) {
        if (touch.phase != TouchPhase::Began) mouseDelta_ += step;
        mousePosition_ = position;
    }
}

void InputState::EndTouch(std::int64_t source, bool cancelled) {
    TouchRecord* record = LiveTouch(source);
    if (!record) return;
    Touch& touch = record->touch;
    // Ending at once would replace Began before anyone could query it, so the end is noted for
    // BeginFrame to show.
    if (touch.phase == TouchPhase::Began) {
        (cancelled ? record->cancelPending : record->endPending) = true;
    } else {
        touch.phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
        if (record->lastChange < now_) {
            touch.deltaTime = static_cast<float>(now_ - record->lastChange);
            record->lastChange = now_;
        }
    }
    // A cancelled touch is not a tap, so it leaves the multi-tap record as it was.
    if (!cancelled) {
        lastTapTime_ = now_;
        lastTapPosition_ = touch.position;
        lastTapCount_ = touch.tapCount;
    }
    // Fingers already down do not inherit the pointer; it stays free until another touch begins.
    if (mouseFinger_ == source) {
        mouseFinger_.reset();
        Release(InputControl::Mouse(0));
    }
}

void InputState::ClaimMouseButton(int button) {
    if (button < 0 || button >= kMouseButtonCount) return;
    ControlSlot& slot = mouseButtons_[static_cast<std::size_t>(button)];
    // The release frame is accepted as well, so the interface can still claim a click that went
    // down and up within one frame.
    if (slot.held || slot.up) slot.claimed = true;
}

const InputState::ControlSlot& InputState::NamedSlot(InputControl control) const {
    static const ControlSlot idle;
    const ControlSlot& slot = Slot(control);
    return control.device == InputControl::Device::Mouse && slot.claimed ? idle : slot;
}

bool InputState::AnyHeld(const std::vector<InputControl>& controls) const {
    return std::any_of(controls.begin(), controls.end(),
                       [this](InputControl control) { return NamedSlot(control).held; });
}

// Opposite sides held together cancel out: 1 - 1 = 0. Several controls on one side still count as
// 1.
float InputState::Target(const InputAxis& axis) const {
    return (AnyHeld(axis.positive) ? 1.0f : 0.0f) - (AnyHeld(axis.negative) ? 1.0f : 0.0f);
}

void InputState::StepAxes(float dt) {
    const auto& axes = map_.axes();
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const InputAxis& axis = axes[i];
        if (axis.type != AxisType::Button) continue;
        const float target = Target(axis);
        float& value = smoothed_[i];
        if (target == 0.0f) {
            value = math::MoveTowards(value, 0.0f, axis.gravity * dt);
            continue;
        }
        // With snap, a value of 0.6 drops to 0 as soon as the target is -1, and this step then
        // takes it to -0.3 rather than 0.3.
        if (axis.snap && value * target < 0.0f) value = 0.0f;
        value = math::MoveTowards(value, target, axis.sensitivity * dt);
    }
}

// The raw flag matters for button axes alone, where it skips smoothing and the dead zone. Mouse
// and wheel values are this frame's movement times sensitivity, with no time scaling.
float InputState::AxisValue(std::size_t index, bool raw) const {
    const InputAxis& axis = map_.axes()[index];
    float value = 0.0f;
    switch (axis.type) {
        case AxisType::Button:
            if (raw) {
                value = Target(axis);
            } else {
                value = std::fabs(smoothed_[index]) < axis.dead ? 0.0f : smoothed_[index];
            }
            break;
        case AxisType::MouseX:
            value = mouseDelta_.x * axis.sensitivity;
            break;
        case AxisType::MouseY:
            value = mouseDelta_.y * axis.sensitivity;
            break;
        case AxisType::MouseWheel:
            value = wheel_.y * axis.sensitivity;
            break;
        case AxisType::PadAxis: {
            const float stick = padAxes_[static_cast<std::size_t>(axis.padAxis)];
            const float magnitude = std::fabs(stick);
            // The range outside the dead zone is stretched to start at zero: with dead 0.2, a
            // stick at -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so -0.5 before sensitivity. A dead zone
            // of 1 or more yields 0 and avoids dividing by zero.
            if (magnitude > axis.dead && axis.dead < 1.0f) {
                value = std::copysign((magnitude - axis.dead) / (1.0f - axis.dead), stick) *
                        axis.sensitivity;
            }
            break;
        }
    }
    return axis.invert ? -value : value;
}

// All positive controls under the name act as one button. If Space is held and a bound pad button
// is pressed, Down stays false; Up comes when the last of them is released. A name that exists
// without button axes gives false rather than nullopt.
std::optional<bool> InputState::Button(std::string_view name, Edge edge) const {
    const auto found = byName_.find(name);
    if (found == byName_.end()) return std::nullopt;
    bool held = false;
    bool heldAtStart = false;
    bool down = false;
    bool up = false;
    for (std::size_t index : found->second) {
        const InputAxis& axis = map_.axes()[index];
        if (axis.type != AxisType::Button) continue;
        for (InputControl control : axis.positive) {
            const ControlSlot& slot = NamedSlot(control);
            held = held || slot.held;
            heldAtStart = heldAtStart || slot.heldAtStart;
            down = down || slot.down;
            up = up || slot.up;
        }
    }
    switch (edge) {
        case Edge::Held:
            return held;
        case Edge::Down:
            return down && !heldAtStart;
        case Edge::Up:
            return up && !held;
    }
    return false;
}

std::optional<float> InputState::Axis(std::string_view name, bool raw, float frameDelta) {
    const auto found = byName_.find(name);
    if (found == byName_.end()) return std::nullopt;
    // The first query for a known name, raw or not, pays for the frame's step; later queries reuse
    // the result, so asking twice does not speed up smoothing.
    if (axesPending_) {
        StepAxes(frameDelta);
        axesPending_ = false;
    }
    float strongest = 0.0f;
    for (std::size_t index : found->second) {
        const float value = AxisValue(index, raw);
        // Among axes sharing the name, the largest magnitude wins with its sign: 0.3 and -0.8 give
        // -0.8. On a tie the earlier axis is kept.
        if (std::fabs(value) > std::fabs(strongest)) strongest = value;
    }
    return strongest;
}

}  // namespace platform

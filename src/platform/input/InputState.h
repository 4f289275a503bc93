#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputMap.h"

namespace platform {

// The per-frame input state that every source feeds. One frame is:
//   BeginFrame -> Apply(each event of the frame) -> EndEvents -> queries.
// Axis smoothing for a frame runs at the first axis query of that frame (with that frame's
// real delta), or at the next BeginFrame if nobody asked, so every frame is stepped once.
class InputState {
public:
    explicit InputState(InputMap map = InputMap::BuiltIn());

    void SetMap(InputMap map);
    const InputMap& map() const { return map_; }

    // `now`: real seconds at the start of the frame; `previousFrameDelta`: the real length of
    // the frame before, for the smoothing step it may still owe.
    void BeginFrame(double now, float previousFrameDelta);
    void Apply(const InputEvent& event);
    void EndEvents() { axesPending_ = true; }
    // Every held control goes up and every touch is cancelled (focus lost, app paused).
    void ReleaseAll();

    // A mouse button pressed over the interface belongs to it: named buttons and axes leave
    // it out until it is released. Raw mouse queries still see it.
    void ClaimMouseButton(int button);

    bool Held(InputControl control) const { return Slot(control).held; }
    bool Down(InputControl control) const { return Slot(control).down; }
    bool Up(InputControl control) const { return Slot(control).up; }

    enum class Edge { Held, Down, Up };
    // nullopt for an undefined name.
    std::optional<bool> Button(std::string_view name, Edge edge) const;
    std::optional<float> Axis(std::string_view name, bool raw, float frameDelta);

    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 wheel() const { return wheel_; }
    float padAxis(PadAxis axis) const { return padAxes_[static_cast<int>(axis)]; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[static_cast<std::size_t>(index)].touch; }

    bool multiTouchEnabled = true;
    bool simulateMouseWithTouches = true;
    bool mouseAsTouch() const { return mouseAsTouch_; }
    void SetMouseAsTouch(bool enabled);

    const std::string& inputString() const { return inputString_; }

private:
    struct ControlSlot {
        bool held = false;
        bool heldAtStart = false;
        bool down = false;
        bool up = false;
        bool claimed = false;
    };
    struct TouchRecord {
        Touch touch;
        std::int64_t source = 0;
        double lastChange = 0.0;
        // The finger lifted (or was cancelled) in its Began frame; shown next frame.
        bool endPending = false;
        bool cancelPending = false;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    ControlSlot& Slot(InputControl control);
    const ControlSlot& Slot(InputControl control) const;
    void Press(InputControl control);
    void Release(InputControl control);
    void MoveMouse(Vector2 position, Vector2 delta);

    void BeginTouch(std::int64_t source, Vector2 position);
    void MoveTouch(std::int64_t source, Vector2 position);
    void EndTouch(std::int64_t source, bool cancelled);
    TouchRecord* LiveTouch(std::int64_t source);
    int FreeFingerId() const;

    void StepAxes(float dt);
    float AxisValue(std::size_t index, bool raw) const;
    float Target(const InputAxis& axis) const;
    bool AnyHeld(const std::vector<InputControl>& controls) const;
    // The slot a named button or axis reads: a claimed mouse button reads as idle.
    const ControlSlot& NamedSlot(InputControl control) const;

    InputMap map_;
    std::unordered_map<std::string, std::vector<std::size_t>, StringHash, std::equal_to<>> byName_;
    std::vector<float> smoothed_;
    bool axesPending_ = false;

    std::array<ControlSlot, kKeyCount> keys_{};
    std::array<ControlSlot, kMouseButtonCount> mouseButtons_{};
    std::array<ControlSlot, kPadButtonCount> padButtons_{};
    std::array<float, kPadAxisCount> padAxes_{};

    Vector2 mousePosition_{0.0f};
    Vector2 mouseDelta_{0.0f};
    Vector2 wheel_{0.0f};

    std::vector<TouchRecord> touches_;
    double now_ = 0.0;
    bool mouseAsTouch_ = false;
    bool mouseTouchLive_ = false;
    // The finger that drives the mouse, when one does.
    std::optional<std::int64_t> mouseFinger_;
    double lastTapTime_ = -1e9;
    Vector2 lastTapPosition_{0.0f};
    int lastTapCount_ = 0;

    std::string inputString_;
};

}  // namespace platform

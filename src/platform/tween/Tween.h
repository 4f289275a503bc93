#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Easing.h"

namespace platform {

enum class LoopType { None, PingPong, Loop };
// What a transform tween drives; scale is always the local scale (a world scale cannot be set).
enum class TweenProperty { Position, Rotation, Scale };
// To: from the value at the start to the given one. By: from the value at the start to that
// value plus the given one (times it, for scale). From: the object jumps to the given value when
// the tween is requested and returns to where it was.
enum class TweenMode { To, From, By };

template <>
struct EnumNames<LoopType> {
    static constexpr std::string_view kTypeName = "LoopType";
    static const std::array<std::pair<std::string_view, LoopType>, 3>& Get();
};
template <>
struct EnumNames<TweenMode> {
    static constexpr std::string_view kTypeName = "TweenMode";
    static const std::array<std::pair<std::string_view, TweenMode>, 3>& Get();
};

// One started tween; the default value names none.
struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

// A float animated from `from` to `to`, handed to `onUpdate` every frame.
struct ValueTweenArgs {
    float from = 0.0f;
    float to = 1.0f;
    float duration = 1.0f;
    float delay = 0.0f;
    EaseType easing = EaseType::linear;
    // The running time ignores the time scale; the delay always counts scaled time.
    bool realTime = false;
    // Called by name with the current value (a float) every frame the tween runs.
    std::string onUpdate;
    // Called by name without argument at the end (of every leg, when looping). Left empty while
    // onUpdate is set, it is "<onUpdate>_complete".
    std::string onComplete;
    LoopType loop = LoopType::None;
    // Receives the calls instead of the tweened object when set.
    Ref<SceneObject> callbackTarget;
};

// A transform property animated toward, by or from `value` (Euler degrees for rotations).
struct TransformTweenArgs {
    Vector3 value{0.0f};
    // Local position and rotation, or world ones; scale is always local.
    bool local = true;
    float duration = 1.0f;
    float delay = 0.0f;
    EaseType easing = EaseType::linear;
    bool realTime = false;
    // Called by name without argument every frame the tween runs.
    std::string onUpdate;
    std::string onComplete;
    LoopType loop = LoopType::None;
    Ref<SceneObject> callbackTarget;
};

// The tweening facility. Tweens run in the Tweens stage of the frame (after delayed calls and
// routines, before LateUpdate) of the current application's TweenService; without one a
// request logs an error and starts nothing.
//
// Rules:
// - Nothing is called during the delay. The frame in which a tween starts (when requested, or
//   when its delay runs out, with the rest of that frame's time) advances it; a tween requested
//   from a tween callback first advances in the next frame.
// - Every frame the eased value is written (transform tweens) and onUpdate called; the last
//   update carries exactly the end value, then onComplete is called once. Ping-pong and loop
//   tweens run until stopped and call onComplete at the end of every leg.
// - Calls go to every component of the object, receiver not required, in component order.
// - A tween whose object is inactive holds (neither its delay nor its running time advances)
//   until the object is active again; a tween whose object is destroyed ends silently.
// - Tweens never cancel one another, also on the same property: the latest write of a frame
//   stays.
// - RotateTo turns each Euler angle the short way round; RotateBy adds Euler angles, so whole
//   turns (360) are kept. Euler angles are applied Z, then X, then Y.
class Tween {
public:
    static TweenId Value(SceneObject& target, const ValueTweenArgs& args);

    static TweenId Animate(SceneObject& target, TweenProperty property, TweenMode mode,
                           const TransformTweenArgs& args);
    static TweenId MoveTo(SceneObject& target, const TransformTweenArgs& args);
    static TweenId MoveBy(SceneObject& target, const TransformTweenArgs& args);
    static TweenId MoveFrom(SceneObject& target, const TransformTweenArgs& args);
    static TweenId RotateTo(SceneObject& target, const TransformTweenArgs& args);
    static TweenId RotateBy(SceneObject& target, const TransformTweenArgs& args);
    static TweenId RotateFrom(SceneObject& target, const TransformTweenArgs& args);
    static TweenId ScaleTo(SceneObject& target, const TransformTweenArgs& args);
    // Multiplies the local scale component-wise by `value`.
    static TweenId ScaleBy(SceneObject& target, const TransformTweenArgs& args);
    static TweenId ScaleFrom(SceneObject& target, const TransformTweenArgs& args);

    // Plays the preset called `name` of the first TweenPresets on `target` that has one; an
    // unknown name logs an error naming the object and the preset.
    static TweenId PlayPreset(SceneObject& target, std::string_view name);

    // Stops every tween of `target` where it is, without completion.
    static void Stop(SceneObject& target);
    static void Stop(TweenId id);
    static bool IsTweening(const SceneObject& target);
    static bool IsRunning(TweenId id);
};

// Registers the tween components and records with the reflection registry.
void RegisterTweenTypes();

}  // namespace platform

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace platform {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
// If and IfNot test bools and triggers; Greater, Less, Equals and NotEqual compare ints and
// floats with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::string_view kTypeName = "AnimatorParameterType";
    static const std::array<std::pair<std::string_view, AnimatorParameterType>, 4>& Get();
};
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::string_view kTypeName = "AnimatorConditionMode";
    static const std::array<std::pair<std::string_view, AnimatorConditionMode>, 6>& Get();
};
template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::string_view kTypeName = "AnimatorUpdateMode";
    static const std::array<std::pair<std::string_view, AnimatorUpdateMode>, 2>& Get();
};

struct AnimatorParameter {
    static constexpr std::string_view kTypeName = "AnimatorParameter";
    static void Reflect(TypeBuilder<AnimatorParameter>& t);

    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    // The starting value, for the parameter's type.
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
};

struct AnimatorCondition {
    static constexpr std::string_view kTypeName = "AnimatorCondition";
    static void Reflect(TypeBuilder<AnimatorCondition>& t);

    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct Vector3Key {
    static constexpr std::string_view kTypeName = "Vector3Key";
    static void Reflect(TypeBuilder<Vector3Key>& t);

    float time = 0.0f;
    Vector3 value{0.0f};
};

// Keyframes of the animated object's local position, rotation (Euler degrees, interpolated
// angle by angle, so whole turns are kept) and scale. A property is animated when its list has
// keys; values between keys are linear, before the first key the first value holds and after
// the last the last value. The clip lasts until its latest key.
struct AnimationClip {
    static constexpr std::string_view kTypeName = "AnimationClip";
    static void Reflect(TypeBuilder<AnimationClip>& t);

    std::vector<Vector3Key> position;
    std::vector<Vector3Key> rotation;
    std::vector<Vector3Key> scale;
    bool loop = false;

    float length() const;
};

struct AnimatorState {
    static constexpr std::string_view kTypeName = "AnimatorState";
    static void Reflect(TypeBuilder<AnimatorState>& t);

    std::string name;
    AnimationClip clip;
    // Clip seconds per second of the animator's clock.
    float speed = 1.0f;
};

struct AnimatorTransition {
    static constexpr std::string_view kTypeName = "AnimatorTransition";
    static void Reflect(TypeBuilder<AnimatorTransition>& t);

    // A state name, or "Any" for every state.
    std::string from;
    std::string to;
    // All must hold.
    std::vector<AnimatorCondition> conditions;
    // When set, the transition also waits until the state has played `exitTime` of its clip
    // (1 = the whole clip; a clip without keys counts as played).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds over which the new state's pose blends in from the pose the object had.
    float duration = 0.0f;
    // Whether an "Any" transition may restart the state it is in.
    bool canTransitionToSelf = false;
};

// An animation controller: named parameters drive a small state machine whose states play
// transform clips on this object.
//
// Rules:
// - It runs in its own Update, with the time scale (updateMode Normal) or without it
//   (UnscaledTime). Each frame: the state's time advances and its pose is written; then,
//   unless a blend is running, the first transition that holds fires ("Any" transitions first,
//   then those of the state, each in list order) and the new state's pose at its start is
//   written over it. A clip that ran out therefore leaves its last keys on the properties the
//   next state does not animate. Transitions are checked at time scale 0 too.
// - A firing transition consumes the triggers its conditions use; other set triggers stay set
//   until a transition uses them or ResetTrigger.
// - The first frame, and every re-enable, starts in `defaultState` (the first state when
//   empty). Parameters keep their values.
// - Data errors (a transition naming an unknown state or parameter, a condition that does not
//   apply to its parameter's type) are logged once, naming the object; that transition never
//   fires. An unknown parameter name in Set.../Get... logs one warning per name.
// - Changing the lists after the first frame needs Rebuild().
class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    static void Reflect(TypeBuilder<Animator>& t);

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name);

    // Jumps to the named state at its start; an unknown name logs an error.
    void Play(std::string_view stateName);
    // The current state's name; empty without states.
    std::string_view currentState();
    bool IsInState(std::string_view stateName) { return currentState() == stateName; }
    // Seconds of the clip played in the current state over its length.
    float normalizedTime();
    bool isInTransition() const { return blendDuration_ > 0.0f; }
    // Reads the lists again (parameters back to their defaults) and restarts.
    void Rebuild();

    void OnEnable() override;
    void Update() override;

private:
    struct Value {
        bool flag = false;
        int integer = 0;
        float real = 0.0f;
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;
        int to;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
        std::size_t firstCondition;
        std::size_t conditionCount;
    };

    void EnsureBuilt();
    void Enter(int state, float blendDuration);
    bool Holds(const Transition& transition) const;
    void Fire(const Transition& transition);
    void WritePose();
    // The parameter's index when it exists with `type`; otherwise -1 and a warning once.
    int Lookup(std::string_view name, AnimatorParameterType type);
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    std::string Where() const;

    bool built_ = false;
    std::vector<Value> values_;
    std::vector<Condition> conditions_;
    std::vector<Transition> transitions_;
    std::vector<std::string> warned_;
    int defaultIndex_ = -1;
    int current_ = -1;
    float stateTime_ = 0.0f;
    // The pose the object had when a blend began, and how far the blend is.
    Vector3 blendPosition_{0.0f};
    Vector3 blendRotation_{0.0f};
    Vector3 blendScale_{1.0f};
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
};

// Registers the animation components and records with the reflection registry.
void RegisterAnimTypes();

}  // namespace platform

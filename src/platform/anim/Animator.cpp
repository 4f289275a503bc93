/*
 * Plays keyframed position, rotation and scale on its object through a state machine driven by
 * named parameters. EnsureBuilt compiles the public lists into index-based tables before they are
 * first used. Update then advances the clock, has WritePose sample the current clip, and lets
 * Holds and Fire choose a transition, which goes through Enter just as Play and re-enabling do.
 * values_ runs parallel to parameters, and compiled indices point into parameters and states, so
 * reordering or resizing those lists calls for Rebuild before anything else runs.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

const std::array<std::pair<std::string_view, AnimatorParameterType>, 4>&
EnumNames<AnimatorParameterType>::Get() {
    static constexpr std::array<std::pair<std::string_view, AnimatorParameterType>, 4> kNames{{
        {"Bool", AnimatorParameterType::Bool},
        {"Int", AnimatorParameterType::Int},
        {"Float", AnimatorParameterType::Float},
        {"Trigger", AnimatorParameterType::Trigger},
    }};
    return kNames;
}

const std::array<std::pair<std::string_view, AnimatorConditionMode>, 6>&
EnumNames<AnimatorConditionMode>::Get() {
    static constexpr std::array<std::pair<std::string_view, AnimatorConditionMode>, 6> kNames{{
        {"If", AnimatorConditionMode::If},
        {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater},
        {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},
        {"NotEqual", AnimatorConditionMode::NotEqual},
    }};
    return kNames;
}

const std::array<std::pair<std::string_view, AnimatorUpdateMode>, 2>&
EnumNames<AnimatorUpdateMode>::Get() {
    static constexpr std::array<std::pair<std::string_view, AnimatorUpdateMode>, 2> kNames{{
        {"Normal", AnimatorUpdateMode::Normal},
        {"UnscaledTime", AnimatorUpdateMode::UnscaledTime},
    }};
    return kNames;
}

namespace {

constexpr std::string_view kAnyState = "Any";

std::string_view TypeName(AnimatorParameterType type) {
    for (const auto& [name, value] : EnumNames<AnimatorParameterType>::Get()) {
        if (value == type) return name;
    }
    return "?";
}

std::string_view ModeName(AnimatorConditionMode mode) {
    for (const auto& [name, value] : EnumNames<AnimatorConditionMode>::Get()) {
        if (value == mode) return name;
    }
    return "?";
}

// If and IfNot go with Bool and Trigger, the four comparisons with Int and Float. Comparing the
// two flags accepts both pairings at once: Greater on Float is false == false and fits, while If
// on Int is true == false and is refused.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    const bool logical = mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    return logical == flag;
}

float LastKeyTime(const std::vector<Vector3Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

Vector3 Sample(const std::vector<Vector3Key>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Vector3Key& next = keys[i];
        // Keys sharing a time make a step: at exactly that time the earlier one's value is
        // returned, and just after it interpolation starts from the later one.
        if (time > next.time) continue;
        const Vector3Key& previous = keys[i - 1];
        const float span = next.time - previous.time;
        const float w = span > 0.0f ? (time - previous.time) / span : 1.0f;
        // Exactly the key values at the keys.
        return previous.value * (1.0f - w) + next.value * w;
    }
    return keys.back().value;
}

// Returns whether the keys were already in order, so the caller can warn. The sort is stable
// because the list order of keys with equal times decides which way the value steps.
bool SortKeys(std::vector<Vector3Key>& keys) {
    const auto byTime = [](const Vector3Key& a, const Vector3Key& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), byTime)) return true;
    std::stable_sort(keys.begin(), keys.end(), byTime);
    return false;
}

}  // namespace

// The longest track sets the length, and shorter ones hold their last value until the clip ends or
// loops: position keys up to 2 s and scale keys up to 0.5 s give 2. Each track must already be
// sorted, since only its last key is read.
float AnimationClip::length() const {
    return std::max({LastKeyTime(position), LastKeyTime(rotation), LastKeyTime(scale)});
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultBool", &AnimatorParameter::defaultBool)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat);
}

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void Vector3Key::Reflect(TypeBuilder<Vector3Key>& t) {
    t.Field("time", &Vector3Key::time).Field("value", &Vector3Key::value);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("position", &AnimationClip::position)
        .Field("rotation", &AnimationClip::rotation)
        .Field("scale", &AnimationClip::scale)
        .Field("loop", &AnimationClip::loop);
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed);
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("updateMode", &Animator::updateMode)
        .Operation("SetBool", &Animator::SetBool)
        .Operation("SetInteger", &Animator::SetInteger)
        .Operation("SetFloat", &Animator::SetFloat)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Play", &Animator::Play)
        .Operation("Rebuild", &Animator::Rebuild);
}

std::string Animator::Where() const {
    return "Animator on \"" + object().Path() + "\": ";
}

// With duplicate names the first entry wins and later ones cannot be reached by name. FindState
// follows the same rule.
int Animator::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Recompiles at once rather than at the next Update. warned_ is kept, so parameter names already
// reported stay quiet.
void Animator::Rebuild() {
    built_ = false;
    EnsureBuilt();
}

// Runs on the first Update or the first public call that needs the tables, whichever comes first,
// so parameters set before the first frame are not overwritten by their defaults later.
// Transitions with bad names or conditions are dropped here, which lets Holds and Fire index
// without checking.
void Animator::EnsureBuilt() {
    if (built_) return;
    built_ = true;

    values_.assign(parameters.size(), Value{});
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        values_[i].flag = parameters[i].defaultBool;
        values_[i].integer = parameters[i].defaultInt;
        values_[i].real = parameters[i].defaultFloat;
        // A trigger starts unset even when defaultBool is true, so no transition fires on a
        // trigger that was never set.
        if (parameters[i].type == AnimatorParameterType::Trigger) values_[i].flag = false;
    }

    for (AnimatorState& state : states) {
        AnimationClip& clip = state.clip;
        const bool positionSorted = SortKeys(clip.position);
        const bool rotationSorted = SortKeys(clip.rotation);
        const bool scaleSorted = SortKeys(clip.scale);
        if (!positionSorted || !rotationSorted || !scaleSorted) {
            Log::Warning(Where() + "keys of state \"" + state.name +
                         "\" are not in time order; they were sorted");
        }
    }

    conditions_.clear();
    transitions_.clear();
    for (const AnimatorTransition& data : transitions) {
        const std::string label = "transition from \"" + data.from + "\" to \"" + data.to + "\": ";
        Transition compiled{};
        // -1 stands for "Any", but FindState returns the same number for an unknown name, so the
        // check below compares data.from itself to tell them apart. A state actually named "Any"
        // can be a target, but as a source the name still means every state.
        compiled.from = data.from == kAnyState ? -1 : FindState(data.from);
        compiled.to = FindState(data.to);
        compiled.hasExitTime = data.hasExitTime;
        compiled.exitTime = data.exitTime;
        compiled.duration = std::max(0.0f, data.duration);
        compiled.canTransitionToSelf = data.canTransitionToSelf;
        // The conditions of all transitions lie in one array, and each transition owns a slice of
        // it. If a transition with 2 conditions is followed by one with 3, the second gets
        // firstCondition 2 and conditionCount 3.
        compiled.firstCondition = conditions_.size();
        bool valid = true;
        if (data.from != kAnyState && compiled.from < 0) {
            Log::Error(Where() + label + "no state named \"" + data.from + "\"");
            valid = false;
        }
        if (compiled.to < 0) {
            Log::Error(Where() + label + "no state named \"" + data.to + "\"");
            valid = false;
        }
        for (const AnimatorCondition& condition : data.conditions) {
            const int parameter = FindParameter(condition.parameter);
            if (parameter < 0) {
                Log::Error(Where() + label + "no parameter named \"" + condition.parameter + "\"");
                valid = false;
                continue;
            }
            const AnimatorParameterType type = parameters[static_cast<std::size_t>(parameter)].type;
            if (!ModeFits(condition.mode, type)) {
                Log::Error(Where() + label + "condition " + std::string(ModeName(condition.mode)) +
                           " does not apply to the " + std::string(TypeName(type)) +
                           " parameter \"" + condition.parameter + "\"");
                valid = false;
                continue;
            }
            conditions_.push_back(Condition{parameter, condition.mode, condition.threshold});
        }
        if (!valid) {
            conditions_.resize(compiled.firstCondition);
            continue;
        }
        compiled.conditionCount = conditions_.size() - compiled.firstCondition;
        transitions_.push_back(compiled);
    }
    // "Any" transitions are checked first; the stable partition keeps list order within each.
    std::stable_partition(transitions_.begin(), transitions_.end(),
                          [](const Transition& transition) { return transition.from < 0; });

    // The index stays -1 only when there are no states; Update, currentState and normalizedTime
    // test for that before indexing.
    defaultIndex_ = states.empty() ? -1 : 0;
    if (!defaultState.empty()) {
        const int found = FindState(defaultState);
        if (found >= 0) {
            defaultIndex_ = found;
        } else if (!states.empty()) {
            Log::Error(Where() + "no state named \"" + defaultState +
                       "\" for the default state; it starts in \"" + states.front().name + "\"");
        }
    }
    Enter(defaultIndex_, 0.0f);
}

void Animator::OnEnable() {
    // Before the first build there is nothing to restart, and EnsureBuilt enters the default state
    // itself. values_ is untouched, so a trigger set before the component was disabled can still
    // fire afterwards.
    if (built_) Enter(defaultIndex_, 0.0f);
}

// The one place where the current state changes. For a blend, the starting pose is read from the
// transform and not from the old clip, so it also covers properties the old state did not animate.
// Update writes the old state's pose before firing, so the blend starts from this frame's pose. A
// zero duration skips the capture, and WritePose then ignores the blend fields.
void Animator::Enter(int state, float blendDuration) {
    current_ = state;
    stateTime_ = 0.0f;
    blendElapsed_ = 0.0f;
    blendDuration_ = blendDuration;
    if (blendDuration > 0.0f) {
        const Transform& own = transform();
        blendPosition_ = own.localPosition();
        blendRotation_ = own.localEulerAngles();
        blendScale_ = own.localScale();
    }
}

bool Animator::Holds(const Transition& transition) const {
    if (transition.from >= 0 && transition.from != current_) return false;
    // Without this, an "Any" transition whose Bool condition stays true would re-enter its own
    // target on every Update and pin the clip at its start. An explicit transition from a state to
    // itself is not held back.
    if (transition.from < 0 && transition.to == current_ && !transition.canTransitionToSelf) {
        return false;
    }
    for (std::size_t i = 0; i < transition.conditionCount; ++i) {
        const Condition& condition = conditions_[transition.firstCondition + i];
        const std::size_t index = static_cast<std::size_t>(condition.parameter);
        const Value& value = values_[index];
        const AnimatorParameterType type = parameters[index].type;
        const float number =
            type == AnimatorParameterType::Int ? static_cast<float>(value.integer) : value.real;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == condition.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    if (transition.hasExitTime) {
        const float length = states[static_cast<std::size_t>(current_)].clip.length();
        // stateTime_ is not wrapped for looping clips, so this counts loops: a 2 s clip after 5 s
        // gives 2.5, and an exitTime of 1.5 is first met at 3 s.
        const float played = length > 0.0f ? stateTime_ / length : 1.0f;
        if (played < transition.exitTime) return false;
    }
    return true;
}

void Animator::Fire(const Transition& transition) {
    for (std::size_t i = 0; i < transition.conditionCount; ++i) {
        const std::size_t index =
            static_cast<std::size_t>(conditions_[transition.firstCondition + i].parameter);
        if (parameters[index].type == AnimatorParameterType::Trigger) values_[index].flag = false;
    }
    Enter(transition.to, transition.duration);
}

void Animator::WritePose() {
    if (current_ < 0) return;
    const AnimatorState& state = states[static_cast<std::size_t>(current_)];
    const AnimationClip& clip = state.clip;
    const float length = clip.length();
    float time = stateTime_;
    if (clip.loop && length > 0.0f) {
        // fmod keeps the sign of its first argument, so a clip played backwards needs the length
        // added: at speed -1 with a 2 s clip, -0.5 becomes 1.5. At exactly the length the result
        // is 0, so a loop shows its first pose there.
        time = std::fmod(time, length);
        if (time < 0.0f) time += length;
    } else {
        time = std::clamp(time, 0.0f, length);
    }
    const float blend = blendDuration_ > 0.0f ? blendElapsed_ / blendDuration_ : 1.0f;
    Transform& own = transform();
    if (!clip.position.empty()) {
        const Vector3 pose = Sample(clip.position, time);
        own.SetLocalPosition(blend < 1.0f ? math::Lerp(blendPosition_, pose, blend) : pose);
    }
    if (!clip.rotation.empty()) {
        Vector3 pose = Sample(clip.rotation, time);
        if (blend < 1.0f) {
            for (int axis = 0; axis < 3; ++axis) {
                pose[axis] = blendRotation_[axis] +
                             math::DeltaAngle(blendRotation_[axis], pose[axis]) * blend;
            }
        }
        own.SetLocalEulerAngles(pose);
    }
    if (!clip.scale.empty()) {
        const Vector3 pose = Sample(clip.scale, time);
        own.SetLocalScale(blend < 1.0f ? math::Lerp(blendScale_, pose, blend) : pose);
    }
}

void Animator::Update() {
    EnsureBuilt();
    if (current_ < 0) return;
    const float delta = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                       : Time::deltaTime();
    // The speed scales only the clip's clock, while the blend below advances by the plain delta.
    // At speed 2 and a delta of 0.1 the clip moves 0.2 s and the blend 0.1 s, so a transition's
    // duration does not depend on the state's speed.
    stateTime_ += delta * states[static_cast<std::size_t>(current_)].speed;
    if (blendDuration_ > 0.0f) {
        blendElapsed_ += delta;
        // Zero marks the blend as finished, so the WritePose call below already writes the unmixed
        // pose. Transitions are still not checked until the next Update.
        if (blendElapsed_ >= blendDuration_) blendDuration_ = 0.0f;
        WritePose();
        return;
    }
    // The state leaves its pose of this moment, so a clip that ran out ends on its last keys.
    WritePose();
    // At most one transition fires per Update. Two states joined by transitions that always hold
    // therefore alternate from frame to frame instead of looping forever here. The second
    // WritePose replaces the old pose in the same frame, so the new state is not shown one frame
    // late.
    for (const Transition& transition : transitions_) {
        if (!Holds(transition)) continue;
        Fire(transition);
        WritePose();
        break;
    }
}

// Name and type must both match. warned_ stores names only, so a setter called every frame logs
// once, and a name first reported as missing is not reported again for a wrong type.
int Animator::Lookup(std::string_view name, AnimatorParameterType type) {
    EnsureBuilt();
    const int index = FindParameter(name);
    if (index >= 0 && parameters[static_cast<std::size_t>(index)].type == type) return index;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        if (index < 0) {
            Log::Warning(Where() + "no parameter named \"" + std::string(name) + "\"");
        } else {
            Log::Warning(Where() + "parameter \"" + std::string(name) + "\" is a " +
                         std::string(TypeName(parameters[static_cast<std::size_t>(index)].type)) +
                         ", not a " + std::string(TypeName(type)));
        }
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int index = Lookup(name, AnimatorParameterType::Bool);
    if (index >= 0) values_[static_cast<std::size_t>(index)].flag = value;
}

bool Animator::GetBool(std::string_view name) {
    const int index = Lookup(name, AnimatorParameterType::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)].flag;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int index = Lookup(name, AnimatorParameterType::Int);
    if (index >= 0) values_[static_cast<std::size_t>(index)].integer = value;
}

int Animator::GetInteger(std::string_view name) {
    const int index = Lookup(name, AnimatorParameterType::Int);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].integer : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int index = Lookup(name, AnimatorParameterType::Float);
    if (index >= 0) values_[static_cast<std::size_t>(index)].real = value;
}

float Animator::GetFloat(std::string_view name) {
    const int index = Lookup(name, AnimatorParameterType::Float);
    return index >= 0 ? values_[static_cast<std::size_t>(index)].real : 0.0f;
}

// The trigger is a flag and not a count: two calls before a transition uses it fire that
// transition once.
void Animator::SetTrigger(std::string_view name) {
    const int index = Lookup(name, AnimatorParameterType::Trigger);
    if (index >= 0) values_[static_cast<std::size_t>(index)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int index = Lookup(name, AnimatorParameterType::Trigger);
    if (index >= 0) values_[static_cast<std::size_t>(index)].flag = false;
}

bool Animator::GetTrigger(std::string_view name) {
    const int index = Lookup(name, AnimatorParameterType::Trigger);
    return index >= 0 && values_[static_cast<std::size_t>(index)].flag;
}

// Enters without a blend and cuts short one that is running. Parameters and set triggers stay as
// they are. The transform is not touched here; the next Update writes the pose, after adding its
// own delta to the state's time. An unknown name leaves the current state running.
void Animator::Play(std::string_view stateName) {
    EnsureBuilt();
    const int state = FindState(stateName);
    if (state < 0) {
        Log::Error(Where() + "no state named \"" + std::string(stateName) + "\" to play");
        return;
    }
    Enter(state, 0.0f);
}

// The view points into the name stored in states, so it must not be kept across changes to that
// list.
std::string_view Animator::currentState() {
    EnsureBuilt();
    if (current_ < 0) return {};
    return states[static_cast<std::size_t>(current_)].name;
}

// Not limited to 1, since the state's time runs on after the clip ends or loops: 3 s in a 2 s clip
// gives 1.5. A clip of zero length reports 1, matching the exit time test in Holds.
float Animator::normalizedTime() {
    EnsureBuilt();
    if (current_ < 0) return 0.0f;
    const float length = states[static_cast<std::size_t>(current_)].clip.length();
    return length > 0.0f ? stateTime_ / length : 1.0f;
}

void RegisterAnimTypes() {
    TypeOf<Animator>();
}

}  // namespace platform

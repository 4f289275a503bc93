/*
 * Forwards tween requests to the current TweenService, which is looked up afresh on each call and
 * never kept here. Start requests pass through ServiceFor, which logs when there is no service,
 * and then yield an empty id; stops and queries without a service quietly do nothing or answer
 * false. The move, rotate and scale shorthands all funnel into Animate, while presets are found on
 * the object's own components.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenPresets.h"
#include "platform/tween/TweenService.h"

namespace platform {

const std::array<std::pair<std::string_view, LoopType>, 3>& EnumNames<LoopType>::Get() {
    static constexpr std::array<std::pair<std::string_view, LoopType>, 3> kNames{{
        {"None", LoopType::None},
        {"PingPong", LoopType::PingPong},
        {"Loop", LoopType::Loop},
    }};
    return kNames;
}

const std::array<std::pair<std::string_view, TweenMode>, 3>& EnumNames<TweenMode>::Get() {
    static constexpr std::array<std::pair<std::string_view, TweenMode>, 3> kNames{{
        {"To", TweenMode::To},
        {"From", TweenMode::From},
        {"By", TweenMode::By},
    }};
    return kNames;
}

namespace {

// May return null, so callers must check. The target serves only to name the object in the error.
TweenService* ServiceFor(const SceneObject& target) {
    TweenService* service = TweenService::Current();
    if (!service) {
        Log::Error("Tween on \"" + target.Path() +
                   "\" not started: the application has no TweenService");
    }
    return service;
}

}  // namespace

// The id is empty when there is no service, so callers can test it as a bool.
TweenId Tween::Value(SceneObject& target, const ValueTweenArgs& args) {
    TweenService* service = ServiceFor(target);
    return service ? service->StartValue(target, args) : TweenId{};
}

TweenId Tween::Animate(SceneObject& target, TweenProperty property, TweenMode mode,
                       const TransformTweenArgs& args) {
    TweenService* service = ServiceFor(target);
    return service ? service->StartTransform(target, property, mode, args) : TweenId{};
}

// This and the eight shorthands below only fix the property and mode; args pass through unchanged.
TweenId Tween::MoveTo(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Position, TweenMode::To, args);
}
TweenId Tween::MoveBy(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Position, TweenMode::By, args);
}
TweenId Tween::MoveFrom(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Position, TweenMode::From, args);
}
TweenId Tween::RotateTo(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Rotation, TweenMode::To, args);
}
// The given angles are added, not aimed at: from 350 degrees, a value of 20 ends at 370, whereas
// RotateTo treats 20 as the destination.
TweenId Tween::RotateBy(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Rotation, TweenMode::By, args);
}
TweenId Tween::RotateFrom(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Rotation, TweenMode::From, args);
}
TweenId Tween::ScaleTo(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Scale, TweenMode::To, args);
}
// By multiplies for scale: a local scale of 3 with a value of 2 ends at 6, not 5.
TweenId Tween::ScaleBy(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Scale, TweenMode::By, args);
}
TweenId Tween::ScaleFrom(SceneObject& target, const TransformTweenArgs& args) {
    return Animate(target, TweenProperty::Scale, TweenMode::From, args);
}

// The first component that has the name decides the result, even if its Play returns an empty id;
// later components are not tried.
TweenId Tween::PlayPreset(SceneObject& target, std::string_view name) {
    for (TweenPresets* presets : target.GetComponents<TweenPresets>()) {
        if (presets->Find(name)) return presets->Play(name);
    }
    Log::Error("No tween preset \"" + std::string(name) + "\" on \"" + target.Path() + "\"");
    return {};
}

void Tween::Stop(SceneObject& target) {
    if (TweenService* service = TweenService::Current()) service->Stop(target);
}

// The id is passed on unchecked, including an empty one.
void Tween::Stop(TweenId id) {
    if (TweenService* service = TweenService::Current()) service->Stop(id);
}

bool Tween::IsTweening(const SceneObject& target) {
    const TweenService* service = TweenService::Current();
    return service && service->IsTweening(target);
}

bool Tween::IsRunning(TweenId id) {
    const TweenService* service = TweenService::Current();
    return service && service->IsRunning(id);
}

// The TypeOf calls are made for their effect alone; their results are dropped.
void RegisterTweenTypes() {
    TypeOf<TweenPresets>();
    TypeOf<TweenPreset>();
    TypeOf<TweenPresetRef>();
}

}  // namespace platform

/*
 * Turns tween descriptions held in scene data into running tweens. A call by name looks the preset
 * up in the component's list; the preset then picks a value tween or a transform tween and hands
 * over its fields. A reference to a preset on another object goes through the Tween facade with
 * that object and name instead. When the lookup or the object is missing, an error is logged and a
 * default TweenId comes back.
 */
#include "platform/tween/TweenPresets.h"

#include "platform/core/Log.h"

namespace platform {

// The entry count is part of the return type, so a new TweenKind also means changing the
// declaration in the header.
const std::array<std::pair<std::string_view, TweenKind>, 4>& EnumNames<TweenKind>::Get() {
    static constexpr std::array<std::pair<std::string_view, TweenKind>, 4> kNames{{
        {"Move", TweenKind::Move},
        {"Rotate", TweenKind::Rotate},
        {"Scale", TweenKind::Scale},
        {"Value", TweenKind::Value},
    }};
    return kNames;
}

// The names are strings separate from the members, so renaming a member leaves its registered name
// as it was.
void TweenPreset::Reflect(TypeBuilder<TweenPreset>& t) {
    t.Field("name", &TweenPreset::name)
        .Field("kind", &TweenPreset::kind)
        .Field("mode", &TweenPreset::mode)
        .Field("vector", &TweenPreset::vector)
        .Field("from", &TweenPreset::from)
        .Field("to", &TweenPreset::to)
        .Field("local", &TweenPreset::local)
        .Field("duration", &TweenPreset::duration)
        .Field("delay", &TweenPreset::delay)
        .Field("easing", &TweenPreset::easing)
        .Field("loop", &TweenPreset::loop)
        .Field("realTime", &TweenPreset::realTime)
        .Field("onUpdate", &TweenPreset::onUpdate)
        .Field("onComplete", &TweenPreset::onComplete)
        .Field("callbackTarget", &TweenPreset::callbackTarget);
}

TweenId TweenPreset::PlayOn(SceneObject& target) const {
    if (kind == TweenKind::Value) {
        return Tween::Value(target, ValueTweenArgs{.from = from,
                                                   .to = to,
                                                   .duration = duration,
                                                   .delay = delay,
                                                   .easing = easing,
                                                   .realTime = realTime,
                                                   .onUpdate = onUpdate,
                                                   .onComplete = onComplete,
                                                   .loop = loop,
                                                   .callbackTarget = callbackTarget});
    }
    // Move is the case left over: a new TweenKind without its own line here would animate the
    // position.
    TweenProperty property = TweenProperty::Position;
    if (kind == TweenKind::Rotate) property = TweenProperty::Rotation;
    if (kind == TweenKind::Scale) property = TweenProperty::Scale;
    return Tween::Animate(target, property, mode,
                          TransformTweenArgs{.value = vector,
                                             .local = local,
                                             .duration = duration,
                                             .delay = delay,
                                             .easing = easing,
                                             .realTime = realTime,
                                             .onUpdate = onUpdate,
                                             .onComplete = onComplete,
                                             .loop = loop,
                                             .callbackTarget = callbackTarget});
}

void TweenPresets::Reflect(TypeBuilder<TweenPresets>& t) {
    t.Field("presets", &TweenPresets::presets).Operation("Play", &TweenPresets::Play);
}

// Scans in list order with an exact, case-sensitive match, so a later duplicate cannot be reached
// by name. The result points into `presets` and must not be kept across changes to that vector.
const TweenPreset* TweenPresets::Find(std::string_view name) const {
    for (const TweenPreset& preset : presets) {
        if (preset.name == name) return &preset;
    }
    return nullptr;
}

TweenId TweenPresets::Play(std::string_view name) {
    if (const TweenPreset* preset = Find(name)) return preset->PlayOn(object());
    Log::Error("No tween preset \"" + std::string(name) + "\" on \"" + object().Path() + "\"");
    return {};
}

void TweenPresetRef::Reflect(TypeBuilder<TweenPresetRef>& t) {
    t.Field("object", &TweenPresetRef::object).Field("name", &TweenPresetRef::name);
}

TweenId TweenPresetRef::Play() const {
    // Resolved again on each call, since the object may be destroyed between two plays.
    SceneObject* target = object.get();
    if (!target) {
        Log::Error("Tween preset \"" + name + "\" has no object to play on");
        return {};
    }
    // Only the object has been checked at this point; the name is passed on as it stands.
    return Tween::PlayPreset(*target, name);
}

}  // namespace platform

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

namespace platform {

enum class TweenKind { Move, Rotate, Scale, Value };

template <>
struct EnumNames<TweenKind> {
    static constexpr std::string_view kTypeName = "TweenKind";
    static const std::array<std::pair<std::string_view, TweenKind>, 4>& Get();
};

// A tween written in scene data under a name, played on the object of its TweenPresets.
struct TweenPreset {
    static constexpr std::string_view kTypeName = "TweenPreset";
    static void Reflect(TypeBuilder<TweenPreset>& t);

    std::string name;
    TweenKind kind = TweenKind::Move;
    // Ignored by Value presets, which run from `from` to `to`.
    TweenMode mode = TweenMode::To;
    // Position, Euler degrees or scale, for Move, Rotate and Scale.
    Vector3 vector{0.0f};
    float from = 0.0f;
    float to = 1.0f;
    bool local = true;
    float duration = 1.0f;
    float delay = 0.0f;
    EaseType easing = EaseType::linear;
    LoopType loop = LoopType::None;
    bool realTime = false;
    std::string onUpdate;
    std::string onComplete;
    // Receives the calls instead of the preset's object when set.
    Ref<SceneObject> callbackTarget;

    // Starts the preset on `target`.
    TweenId PlayOn(SceneObject& target) const;
};

// The named tween presets of one scene object.
class TweenPresets : public Component {
public:
    static constexpr std::string_view kTypeName = "TweenPresets";
    static void Reflect(TypeBuilder<TweenPresets>& t);

    std::vector<TweenPreset> presets;

    // The first preset called `name`, or nullptr.
    const TweenPreset* Find(std::string_view name) const;
    // Plays the preset called `name` on this object; an unknown name logs an error naming the
    // object and the preset.
    TweenId Play(std::string_view name);
};

// A preset by object and name, for scene data that points at a preset somewhere else.
struct TweenPresetRef {
    static constexpr std::string_view kTypeName = "TweenPresetRef";
    static void Reflect(TypeBuilder<TweenPresetRef>& t);

    Ref<SceneObject> object;
    std::string name;

    // Plays it; an unset or destroyed object logs an error naming the preset.
    TweenId Play() const;
};

}  // namespace platform

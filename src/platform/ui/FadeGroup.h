#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace platform {

// Fades and locks a whole UI subtree.
//
// Rules:
// - The drawn alpha of a graphic is its colour's alpha times the `alpha` (clamped to [0, 1])
//   of every enabled FadeGroup on its object and above it.
// - `interactable` false on any enabled group above a widget makes the widget ignore the
//   pointer and show its disabled colour.
// - `blocksRaycasts` false on any enabled group lets the pointer pass through the subtree's
//   graphics to whatever lies below. An alpha of 0 alone still catches the pointer.
// - A disabled FadeGroup component has no effect.
class FadeGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "FadeGroup";
    static void Reflect(TypeBuilder<FadeGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float value) { alpha = value; }

    // The products and conjunctions above, for `object` and its ancestors.
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace platform

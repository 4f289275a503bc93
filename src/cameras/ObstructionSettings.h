#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// What the obstruction handler fades and how; written by the camera panels and the switch.
struct ObstructionSettings {
    static constexpr std::string_view kTypeName = "ObstructionSettings";
    static void Reflect(platform::TypeBuilder<ObstructionSettings>& t);

    // Layers whose objects can be faded.
    int obstructionLayer = 0;
    // Opacity change per second, out and back in.
    float obstructionFadeSmooth = 1.5f;
    float minObstructionAlpha = 0.15f;
    // Tint the followed object while something hides it.
    bool changeTargetColor = true;
    platform::Color obstructedColor{1.0f, 0.0f, 0.0f, 1.0f};
    // Applied to all four components of the tint.
    float colorIntensity = 6.0f;
    // Rate per second of the tint's approach.
    float targetFadeSmooth = 4.0f;
    // Master switch: off, the handler does nothing at all.
    bool active = true;
};

}  // namespace game

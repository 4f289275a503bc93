/*
 * Registers the obstruction settings with the type builder under their member names, so they can
 * be reached by name; a member added to the struct needs its own entry here to be included.
 */
#include "cameras/ObstructionSettings.h"

namespace game {

void ObstructionSettings::Reflect(platform::TypeBuilder<ObstructionSettings>& t) {
    t.Field("obstructionLayer", &ObstructionSettings::obstructionLayer)
        .Field("obstructionFadeSmooth", &ObstructionSettings::obstructionFadeSmooth)
        .Field("minObstructionAlpha", &ObstructionSettings::minObstructionAlpha)
        .Field("changeTargetColor", &ObstructionSettings::changeTargetColor)
        .Field("obstructedColor", &ObstructionSettings::obstructedColor)
        .Field("colorIntensity", &ObstructionSettings::colorIntensity)
        .Field("targetFadeSmooth", &ObstructionSettings::targetFadeSmooth)
        .Field("active", &ObstructionSettings::active);
}

}  // namespace game

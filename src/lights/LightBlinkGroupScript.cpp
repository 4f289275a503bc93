/*
 * Starts a timed blink on each lamp present in the list; passing true selects the overload that
 * also schedules the final switch-on.
 */
#include "lights/LightBlinkGroupScript.h"

namespace game {

TB_REGISTER_TYPE(LightBlinkGroupScript);

void LightBlinkGroupScript::Reflect(platform::TypeBuilder<LightBlinkGroupScript>& t) {
    t.Field("lightsToBink", &LightBlinkGroupScript::lightsToBink)
        .Operation("LightsBlink", &LightBlinkGroupScript::LightsBlink);
}

void LightBlinkGroupScript::LightsBlink() {
    for (const auto& lamp : lightsToBink) {
        if (lamp) lamp->LightBlink(true);
    }
}

}  // namespace game

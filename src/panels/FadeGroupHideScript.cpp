/*
 * Sets a fade group's alpha to 0 in Awake and on Hide, and to 1 on Show; both can be called by
 * name and do nothing when no group is set. Only the alpha changes, so the object itself stays
 * active.
 */
#include "panels/FadeGroupHideScript.h"

namespace game {

TB_REGISTER_TYPE(FadeGroupHideScript);

void FadeGroupHideScript::Reflect(platform::TypeBuilder<FadeGroupHideScript>& t) {
    t.Field("fadeGroup", &FadeGroupHideScript::fadeGroup)
        .Operation("Hide", &FadeGroupHideScript::Hide)
        .Operation("Show", &FadeGroupHideScript::Show);
}

void FadeGroupHideScript::Awake() {
    Hide();
}

void FadeGroupHideScript::Hide() {
    if (fadeGroup) fadeGroup->SetAlpha(0.0f);
}

void FadeGroupHideScript::Show() {
    if (fadeGroup) fadeGroup->SetAlpha(1.0f);
}

}  // namespace game

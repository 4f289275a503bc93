/*
 * On every LateUpdate, disables all KeyCommandScript components on `keys` while text input is
 * active and enables them otherwise, overriding whatever state they were given elsewhere.
 */
#include "panels/TypingSilencesKeys.h"

#include "game/KeyCommandScript.h"
#include "platform/input/Input.h"

namespace game {

TB_REGISTER_TYPE(TypingSilencesKeys);

void TypingSilencesKeys::Reflect(platform::TypeBuilder<TypingSilencesKeys>& t) {
    t.Field("keys", &TypingSilencesKeys::keys);
}

void TypingSilencesKeys::LateUpdate() {
    if (!keys) return;
    const bool typing = platform::Input::textInputActive();
    for (KeyCommandScript* key : keys->GetComponents<KeyCommandScript>()) key->SetEnabled(!typing);
}

}  // namespace game

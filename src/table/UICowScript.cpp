/*
 * Copies the manager's cow count into the text component on the same object. Because shown starts
 * at -1, a count of 0 is written too, on the first working Update.
 */
#include "table/UICowScript.h"

#include <string>

#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(UICowScript);

void UICowScript::Reflect(platform::TypeBuilder<UICowScript>& t) {
    t.Field("pinballManager", &UICowScript::pinballManager);
}

void UICowScript::Start() {
    cowText = GetComponent<platform::Text>();
}

void UICowScript::Update() {
    if (!pinballManager || !cowText) return;
    const int cows = pinballManager->numCow;
    if (cows == shown) return;
    shown = cows;
    cowText->SetText("Cows " + std::to_string(cows));
}

}  // namespace game

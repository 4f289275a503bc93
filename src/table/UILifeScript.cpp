/*
 * Start looks up the text on the same object, and Update then rewrites it each frame from the
 * manager's state.
 */
#include "table/UILifeScript.h"

#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(UILifeScript);

void UILifeScript::Reflect(platform::TypeBuilder<UILifeScript>& t) {
    t.Field("pinballManager", &UILifeScript::pinballManager);
}

void UILifeScript::Start() {
    lifeText = GetComponent<platform::Text>();
}

void UILifeScript::Update() {
    if (!pinballManager || !lifeText) return;
    if (pinballManager->IsGameOver()) {
        lifeText->SetText("Game Over");
    } else {
        // With life 2 and maxLife 3 the label reads "Life 2/3".
        lifeText->SetText("Life " + std::to_string(pinballManager->life) + "/" +
                          std::to_string(pinballManager->maxLife));
    }
}

}  // namespace game

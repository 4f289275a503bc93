/*
 * Polls the pinball manager each frame and switches its own object on or off from the game's pause
 * and game-over state.
 */
#include "table/UIGameOverScript.h"

#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(UIGameOverScript);

void UIGameOverScript::Reflect(platform::TypeBuilder<UIGameOverScript>& t) {
    t.Field("pinball", &UIGameOverScript::pinball);
}

void UIGameOverScript::Update() {
    if (!pinball) return;
    if (pinball->IsPause()) {
        object().SetActive(false);
    } else if (!pinball->IsGameOver()) {
        object().SetActive(true);
    }
}

}  // namespace game

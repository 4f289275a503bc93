#include "cameras/CharacterAnimController.h"

#include "cameras/PlayerController.h"

namespace game {

TB_REGISTER_TYPE(CharacterAnimController);

void CharacterAnimController::Reflect(platform::TypeBuilder<CharacterAnimController>&) {}

void CharacterAnimController::Start() {
    controller = GetComponent<PlayerController>();
    // The model that plays the states may sit below the walker's body, so that its clips
    // never move the body the physics drives.
    anim = object().GetComponentInChildren<platform::Animator>(true);
}

void CharacterAnimController::Update() {
    if (!controller || !anim) return;
    anim->SetBool("Grounded", controller->Grounded());
    anim->SetFloat("Running", controller->forwardInput);
}

}  // namespace game

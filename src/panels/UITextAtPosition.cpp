/*
 * Moves its object to the target's position plus the offset on each Update, and leaves it in place
 * without a target.
 */
#include "panels/UITextAtPosition.h"

namespace game {

TB_REGISTER_TYPE(UITextAtPosition);

void UITextAtPosition::Reflect(platform::TypeBuilder<UITextAtPosition>& t) {
    t.Field("target", &UITextAtPosition::target).Field("offset", &UITextAtPosition::offset);
}

void UITextAtPosition::Update() {
    if (!target) return;
    transform().SetPosition(target->transform().position() + offset);
}

}  // namespace game

/*
 * Copies the held state of the named button into the animator on each Update. Start looks the
 * animator up on the same object; without one, Update does nothing.
 */
#include "table/FlipperAnimation.h"

#include "platform/input/Input.h"

namespace game {

TB_REGISTER_TYPE(FlipperAnimation);

void FlipperAnimation::Reflect(platform::TypeBuilder<FlipperAnimation>& t) {
    t.Field("inputKeyName", &FlipperAnimation::inputKeyName);
}

void FlipperAnimation::Start() {
    animator = GetComponent<platform::Animator>();
}

void FlipperAnimation::Update() {
    if (animator) animator->SetBool(ANIMATOR_PARAM_NAME, platform::Input::GetButton(inputKeyName));
}

}  // namespace game

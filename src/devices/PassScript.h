#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"

namespace game {

class PassDownEvent : public platform::WiredEvent<> {};

// A lane the ball rolls through: dips its switch and reports the pass.
class PassScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PassScript";
    static void Reflect(platform::TypeBuilder<PassScript>& t) {
        t.Field("onPassDown", &PassScript::onPassDown).Field("animator", &PassScript::animator);
    }

    PassDownEvent onPassDown;
    platform::Ref<platform::Animator> animator;

    void OnTriggerEnter(platform::Collider&) override {
        if (animator) animator->SetTrigger("down");
        onPassDown.Invoke();
    }
};

}  // namespace game

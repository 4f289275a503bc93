#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace game {

class PlayerController;

// Feeds the walker's animation controller: "Grounded" from the ground test, "Running" from
// the forward input.
class CharacterAnimController : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterAnimController";
    static void Reflect(platform::TypeBuilder<CharacterAnimController>& t);

    void Start() override;
    void Update() override;

private:
    platform::Ref<PlayerController> controller;
    platform::Ref<platform::Animator> anim;
};

}  // namespace game

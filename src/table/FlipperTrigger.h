#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace game {

// Marks a flipper's collider; contacts with it change nothing.
class FlipperTrigger : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FlipperTrigger";
    static void Reflect(platform::TypeBuilder<FlipperTrigger>& t);

    platform::Ref<platform::Animator> animator;
};

}  // namespace game

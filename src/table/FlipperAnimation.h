#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace game {

// Mirrors a flipper button into the "isPressed" parameter of the animator beside it.
class FlipperAnimation : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FlipperAnimation";
    static constexpr const char* ANIMATOR_PARAM_NAME = "isPressed";
    static void Reflect(platform::TypeBuilder<FlipperAnimation>& t);

    std::string inputKeyName;

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::Animator> animator;
};

}  // namespace game

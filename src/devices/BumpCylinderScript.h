#pragma once

#include "lights/CircleLightScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace game {

// A rubber post that plays its "touch" animation, pays at once and lights its circle light
// when the ball hits it.
class BumpCylinderScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BumpCylinderScript";
    static void Reflect(platform::TypeBuilder<BumpCylinderScript>& t);

    platform::Ref<platform::Animator> animator;
    platform::Ref<CircleLightScript> circleLight;
    int score = 50;

    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace game

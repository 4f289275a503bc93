#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Joints.h"

namespace game {

class FlipperScript;

// A physical plunger: while the player pulls (its named button, or a finger that lands on
// it), a constant force drags its body back, growing every frame up to `maxAdd`; on release
// the force goes and the scene's spring throws the body forward. A finger on it blocks the
// flippers. It reacts whatever the time scale.
class SpringScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SpringScript";
    static void Reflect(platform::TypeBuilder<SpringScript>& t);

    platform::Ref<platform::ConstantForce> constForce;
    bool isThrowing = false;
    float addIncrement = 5.0f;
    float add = 0.0f;
    float maxAdd = 100.0f;
    std::vector<platform::Ref<FlipperScript>> flippers;

    void Update() override;

    void BlockFlippers(bool block);

private:
    void Let();
    void SetForce(const platform::Vector3& force);

    std::string buttonKey = "Fire1";
};

}  // namespace game

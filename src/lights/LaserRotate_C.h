#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// Spins its object at constant rates (degrees per second of game time) about its own axes.
class LaserRotate_C : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LaserRotate_C";
    static void Reflect(platform::TypeBuilder<LaserRotate_C>& t);

    float speedx = 0.0f;
    float speedy = 0.0f;
    float speedz = 0.0f;

    void Update() override;
};

}  // namespace game

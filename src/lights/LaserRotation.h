#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// Swings its object back and forth between two orientations (Euler degrees): from `limitA`
// to `limitB` and back, each way taking 1 / `tSpeed` seconds of game time.
class LaserRotation : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LaserRotation";
    static void Reflect(platform::TypeBuilder<LaserRotation>& t);

    float tSpeed = 0.0f;
    platform::Vector3 limitA{0.0f};
    platform::Vector3 limitB{0.0f};
    // The swing position in [0, 1], written every frame.
    float t = 0.0f;

    void Update() override;
};

}  // namespace game

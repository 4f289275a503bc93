#pragma once

#include "platform/core/SceneObject.h"

namespace game {

class StandardCamera;

// Gives the follow camera its first zoom goal.
class BallCameraScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BallCameraScript";
    static void Reflect(platform::TypeBuilder<BallCameraScript>& t);

    platform::Ref<StandardCamera> stdCamera;
    float initDistance = -7.0f;

    void Start() override;
};

}  // namespace game

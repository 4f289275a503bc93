#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

// The component on every ball: contact sound, a fixed orientation, and the tilt impulse.
class BallScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BallScript";
    static void Reflect(platform::TypeBuilder<BallScript>& t);

    bool extraBall = false;
    platform::Ref<platform::AudioSource> audioSourceCollision;
    bool audioEnabled = false;
    float force = 0.0f;
    // The drawn ball, a child: it rolls with the distance the ball travels, while the ball
    // itself keeps its fixed orientation. None draws no roll.
    platform::Ref<platform::SceneObject> rollingLook;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void Shake();

private:
    platform::Ref<platform::Rigidbody> _rigidbody;
    platform::Vector3 lookPosition_{0.0f};
    platform::Quaternion lookRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float lookRadius_ = 0.0f;
};

}  // namespace game

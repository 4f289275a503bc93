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

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void Shake();

private:
    platform::Ref<platform::Rigidbody> _rigidbody;
};

}  // namespace game

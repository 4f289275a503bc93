#include "table/BallScript.h"

#include "platform/core/Random.h"

namespace game {

TB_REGISTER_TYPE(BallScript);

void BallScript::Reflect(platform::TypeBuilder<BallScript>& t) {
    t.Field("extraBall", &BallScript::extraBall)
        .Field("audioSourceCollision", &BallScript::audioSourceCollision)
        .Field("audioEnabled", &BallScript::audioEnabled)
        .Field("force", &BallScript::force)
        .Operation("Shake", &BallScript::Shake);
}

void BallScript::Start() {
    _rigidbody = GetComponent<platform::Rigidbody>();
}

void BallScript::FixedUpdate() {
    // Reset every step so the ball never shows a lasting roll; its spin is left alone.
    transform().SetRotation(platform::math::Euler({0.0f, 180.0f, 0.0f}));
}

void BallScript::OnCollisionEnter(const platform::Collision&) {
    if (audioSourceCollision && audioEnabled) audioSourceCollision->Play();
}

void BallScript::Shake() {
    if (!_rigidbody) return;
    const platform::Vector3 v = transform().forward() * force;
    const int r = platform::Random::Range(0, 101);
    const float side = r < 50 ? 0.5f : -0.5f;
    _rigidbody->AddForce({force * side, v.y, v.z}, platform::ForceMode::Impulse);
}

}  // namespace game

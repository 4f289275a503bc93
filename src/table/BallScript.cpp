#include "table/BallScript.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

TB_REGISTER_TYPE(BallScript);

void BallScript::Reflect(platform::TypeBuilder<BallScript>& t) {
    t.Field("extraBall", &BallScript::extraBall)
        .Field("audioSourceCollision", &BallScript::audioSourceCollision)
        .Field("audioEnabled", &BallScript::audioEnabled)
        .Field("force", &BallScript::force)
        .Field("rollingLook", &BallScript::rollingLook)
        .Operation("Shake", &BallScript::Shake);
}

void BallScript::Start() {
    _rigidbody = GetComponent<platform::Rigidbody>();
    lookPosition_ = transform().position();
    if (rollingLook) lookRotation_ = rollingLook->transform().rotation();
    const auto* sphere = GetComponent<platform::SphereCollider>();
    const platform::Vector3 scale = transform().lossyScale();
    lookRadius_ = sphere ? sphere->radius * std::max({scale.x, scale.y, scale.z}) : 0.0f;
}

void BallScript::LateUpdate() {
    if (!rollingLook || lookRadius_ <= 0.0f) return;
    const platform::Vector3 position = transform().position();
    const platform::Vector3 moved = position - lookPosition_;
    lookPosition_ = position;
    // Rolling on a surface square to gravity: the turn is the distance over the radius, about
    // the axis across the way it went.
    const platform::Vector3 gravity = platform::Physics::gravity();
    const platform::Vector3 up =
        glm::length(gravity) > 1e-6f ? -glm::normalize(gravity) : platform::Vector3(0, 1, 0);
    const platform::Vector3 along = moved - up * glm::dot(moved, up);
    const float distance = glm::length(along);
    // A jump (a ball put back in the lane) is not a roll.
    if (distance > 1e-5f && distance < 20.0f * lookRadius_) {
        const platform::Vector3 axis = glm::normalize(glm::cross(up, along));
        lookRotation_ = glm::normalize(
            platform::math::AngleAxis(distance / lookRadius_ * platform::math::kRad2Deg, axis) *
            lookRotation_);
    }
    rollingLook->transform().SetRotation(lookRotation_);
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

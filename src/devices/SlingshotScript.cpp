/*
 * Filters a collision by body, rearm time and approach speed, then kicks the ball along the face
 * normal, plays the sound and reports. Only a kick that passes every test updates lastKick_, so a
 * slow touch does not use up the rearm time.
 */
#include "devices/SlingshotScript.h"

#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace game {

TB_REGISTER_TYPE(SlingshotScript);

void SlingshotScript::Reflect(platform::TypeBuilder<SlingshotScript>& t) {
    t.Field("kick", &SlingshotScript::kick)
        .Field("minSpeed", &SlingshotScript::minSpeed)
        .Field("rearmSeconds", &SlingshotScript::rearmSeconds)
        .Field("audioKick", &SlingshotScript::audioKick)
        .Field("onKick", &SlingshotScript::onKick);
}

void SlingshotScript::OnCollisionEnter(const platform::Collision& collision) {
    platform::Rigidbody* ball = collision.rigidbody;
    if (!ball || ball->isKinematic || collision.contacts.empty()) return;
    const double now = platform::Time::time();
    if (now - lastKick_ < rearmSeconds) return;
    // The contact normal points from the ball toward this face.
    const platform::Vector3 towardFace = collision.contacts.front().normal;
    platform::Vector3 away = transform().right();
    // With right() at (1, 0, 0) and a contact normal of (0.8, 0, 0.6) the dot product is 0.8, so
    // away flips to (-1, 0, 0), the ball's side.
    if (glm::dot(away, towardFace) > 0.0f) away = -away;
    // How fast the ball came at the face, before the contact.
    const float approach = -glm::dot(collision.relativeVelocity, away);
    if (approach < minSpeed) return;
    lastKick_ = now;
    // VelocityChange ignores mass, so kick is a speed.
    ball->AddForce(away * kick, platform::ForceMode::VelocityChange);
    if (audioKick) audioKick->Play();
    onKick.Invoke();
}

}  // namespace game

/*
 * Works as a timed kicker with an optional hold. A trigger entry or collision goes to Hold, which
 * notes the body, schedules Push and raises onPush at once; FixedUpdate meanwhile draws a caught
 * ball to the centre, and Push kicks and forgets it. rigidbodyHit is the body to kick and held_
 * the one to draw in, so a ball can be kicked without being held.
 */
#include "devices/SensorPushScript.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {

TB_REGISTER_TYPE(SensorPushScript);
namespace {
// Table units from the saucer's centre within which a held ball is still in its cup.
constexpr float kHoldReach = 1.0f;
}  // namespace

void SensorPushScript::Reflect(platform::TypeBuilder<SensorPushScript>& t) {
    t.Field("onPush", &SensorPushScript::onPush)
        .Field("force", &SensorPushScript::force)
        .Field("delay", &SensorPushScript::delay)
        .Field("sensorEnabled", &SensorPushScript::sensorEnabled)
        .Field("sensorAutodisable", &SensorPushScript::sensorAutodisable)
        .Field("useForceRange", &SensorPushScript::useForceRange)
        .Field("forceRandomRange", &SensorPushScript::forceRandomRange)
        .Field("audioRelease", &SensorPushScript::audioRelease)
        .Field("holdStrength", &SensorPushScript::holdStrength)
        .Field("holdMaxSpeed", &SensorPushScript::holdMaxSpeed)
        .Operation("Push", &SensorPushScript::Push);
}

void SensorPushScript::FixedUpdate() {
    if (holdStrength <= 0.0f || !held_) return;
    platform::Rigidbody& ball = *held_;
    const platform::Vector3 up = transform().up();
    platform::Vector3 toCentre = transform().position() - ball.transform().position();
    // Drops the part along up, leaving the offset in the saucer's plane; height does not count
    // toward the reach.
    toCentre -= up * glm::dot(toCentre, up);
    // Further than a saucer reaches: carried off before its exit was reported.
    if (glm::length(toCentre) > kHoldReach) {
        held_.reset();
        return;
    }
    // At 0.5 units from the centre a holdStrength of 10 gives 5 units per second, falling to
    // nothing at the centre.
    const platform::Vector3 v = ball.velocity();
    // Keep the motion off the plane (gravity into the playfield); replace the rest.
    ball.SetVelocity(up * glm::dot(v, up) + toCentre * holdStrength);
    ball.SetAngularVelocity(platform::Vector3(0.0f));
}

void SensorPushScript::OnTriggerEnter(platform::Collider& other) {
    Hold(other.attachedRigidbody());
}

void SensorPushScript::OnTriggerExit(platform::Collider& other) {
    // Another body leaving must not release the held one.
    if (held_ && other.attachedRigidbody() == held_.get()) held_.reset();
}

void SensorPushScript::OnCollisionEnter(const platform::Collision& collision) {
    Hold(collision.rigidbody);
}

void SensorPushScript::Hold(platform::Rigidbody* body) {
    if (!sensorEnabled) return;
    rigidbodyHit = body;
    const bool caught =
        body && (holdMaxSpeed <= 0.0f || glm::length(body->velocity()) <= holdMaxSpeed);
    // A ball too fast to catch also ends the hold on an earlier one; its push is still due.
    held_ = caught ? body : nullptr;
    Invoke("Push", delay);
    onPush.Invoke();
}

void SensorPushScript::Push() {
    // Two contacts within the delay schedule two calls; the first clears the body, so the second
    // ends here.
    if (!rigidbodyHit) return;
    if (useForceRange) {
        if (forceRandomRange.empty()) {
            // An empty range would draw nothing; keep the last force rather than fail.
            platform::Log::Error("SensorPushScript on \"" + object().name() +
                                 "\" has useForceRange but an empty forceRandomRange");
        } else {
            const int index = platform::Random::Range(0, static_cast<int>(forceRandomRange.size()));
            force = forceRandomRange[static_cast<std::size_t>(index)];
        }
    }
    rigidbodyHit->AddForce(transform().forward() * force, platform::ForceMode::Impulse);
    rigidbodyHit.reset();
    // The hold must end with the kick: the next FixedUpdate would otherwise replace the velocity
    // the impulse gave.
    held_.reset();
    if (audioRelease) audioRelease->Play();
    if (sensorAutodisable) sensorEnabled = false;
}

}  // namespace game

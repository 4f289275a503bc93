/*
 * Passes script calls on to the Bullet body held in a record that the physics world shares with
 * this component. Enabling adds the component to the world, and disabling or destroying it takes
 * it out. In between, calls fetch the body through Simulated(), which has the world bring it up to
 * date first and gives null when there is none. Impulses, velocity changes and dynamic placements
 * act on the body at once, while lasting forces and kinematic targets wait in the record for a
 * step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BulletWorld.h"

namespace platform {

using detail::FromBt;
using detail::ToBt;

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("collisionDetection", &Rigidbody::collisionDetection)
        .Field("constraints", &Rigidbody::constraints)
        .Operation("Sleep", &Rigidbody::Sleep)
        .Operation("WakeUp", &Rigidbody::WakeUp);
}

// Covers destruction while the world still holds a record; a null record means there is nothing to
// take out.
Rigidbody::~Rigidbody() {
    if (record_) record_->world->Remove(*this);
}

// Without a physics service nothing is added, so record_ stays null and the getters fall back to
// zero or to the transform.
void Rigidbody::OnEnable() {
    if (PhysicsService* service = Physics::service()) service->world().Add(*this);
}

void Rigidbody::OnDisable() {
    // Goes to the world named in the record, not to whichever service is current by now.
    if (record_) record_->world->Remove(*this);
}

detail::BodyRecord* Rigidbody::Simulated() const {
    if (!record_) return nullptr;
    // Syncing inside the call lets a force added right after enabling, or after a shape change,
    // reach an up-to-date body. The sync may still leave no body, hence the second test below.
    if (!record_->body || record_->shapeDirty) record_->world->SyncTopology();
    return record_->body ? record_ : nullptr;
}

Vector3 Rigidbody::velocity() const {
    const detail::BodyRecord* r = Simulated();
    return r ? FromBt(r->body->getLinearVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetVelocity(const Vector3& value) {
    detail::BodyRecord* r = Simulated();
    // A kinematic body gets its motion from its pose targets, so velocities written to it are
    // dropped.
    if (!r || r->kinematic) return;
    // The velocity it has already (a walker standing still, told so every step) changes
    // nothing: a body at rest keeps resting toward sleep.
    if (r->body->getLinearVelocity() == ToBt(value)) return;
    r->body->setLinearVelocity(ToBt(value));
    r->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    const detail::BodyRecord* r = Simulated();
    return r ? FromBt(r->body->getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    detail::BodyRecord* r = Simulated();
    if (!r || r->kinematic) return;
    if (r->body->getAngularVelocity() == ToBt(value)) return;
    r->body->setAngularVelocity(ToBt(value));
    r->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    detail::BodyRecord* r = Simulated();
    if (!r || r->kinematic) return;
    btRigidBody& body = *r->body;
    const btVector3 value = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            // Adds up in the record: calls with 3 and 4 along x before a step leave 7.
            r->force += value;
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass: at mass 2 the inverse is 0.5,
            // so an acceleration of 3 is stored as a force of 6.
            r->force += value / body.getInvMass();
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(value);
            break;
        case ForceMode::VelocityChange:
            // The factor is applied by hand because setting a velocity bypasses it, while Bullet's
            // impulse call applies it itself. An axis with factor 0 gains no speed.
            body.setLinearVelocity(body.getLinearVelocity() + value * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Uses the simulated body's rotation, so the force follows the body's own axes even if the
    // transform was turned since the last step.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    detail::BodyRecord* r = Simulated();
    if (!r || r->kinematic) return;
    btRigidBody& body = *r->body;
    const btVector3 value = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            r->torque += value;
            break;
        case ForceMode::Acceleration:
            // Kept apart from the torque sum: inertia can differ by axis, so no single factor like
            // the mass would convert it.
            r->angularAcceleration += value;
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(value);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + value * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& at, ForceMode mode) {
    detail::BodyRecord* r = Simulated();
    if (!r || r->kinematic) return;
    // The body's origin is its centre of mass, so the arm starts there. A force (0, 0, 5) at arm
    // (2, 0, 0) gives the torque (0, -10, 0).
    const Vector3 arm = at - position();
    AddForce(force, mode);
    AddTorque(glm::cross(arm, force), mode);
}

void Rigidbody::AddExplosionForce(float strength, const Vector3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    detail::BodyRecord* r = Simulated();
    if (!r || r->kinematic) return;
    const Vector3 at = position();
    const float distance = glm::length(at - centre);
    if (radius > 0.0f && distance >= radius) return;
    // With strength 10 and radius 4, a body at distance 1 gets a factor of 0.75 and a push of 7.5.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; the fall-off above keeps the real one.
    Vector3 direction = at - (centre - axis::kUp * upwardsModifier);
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : axis::kUp;
    AddForce(direction * (strength * falloff), mode);
}

Vector3 Rigidbody::position() const {
    const detail::BodyRecord* r = Simulated();
    return r ? FromBt(r->body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    const detail::BodyRecord* r = Simulated();
    return r ? FromBt(r->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& target) {
    detail::BodyRecord* r = Simulated();
    if (!r) {
        transform().SetPosition(target);
        return;
    }
    if (r->kinematic) {
        // The flag is needed because every position, the origin included, is a valid target. Until
        // a step uses it, position() still reports the old pose.
        r->targetPosition = target;
        r->hasTargetPosition = true;
        return;
    }
    btTransform pose = r->body->getWorldTransform();
    pose.setOrigin(ToBt(target));
    r->body->setWorldTransform(pose);
    // Bullet keeps a second pose for interpolation; setting both stops the jump from being blended
    // with the old place.
    r->body->setInterpolationWorldTransform(pose);
    r->body->activate(true);
    transform().SetPosition(target);
    // Stores what the transform reports back, not `target`, so a later comparison with the
    // transform sees the same numbers.
    r->writtenPosition = transform().position();
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    detail::BodyRecord* r = Simulated();
    if (!r) {
        transform().SetRotation(target);
        return;
    }
    if (r->kinematic) {
        r->targetRotation = target;
        r->hasTargetRotation = true;
        return;
    }
    btTransform pose = r->body->getWorldTransform();
    pose.setRotation(ToBt(target));
    r->body->setWorldTransform(pose);
    r->body->setInterpolationWorldTransform(pose);
    r->body->activate(true);
    transform().SetRotation(target);
    r->writtenRotation = transform().rotation();
}

void Rigidbody::Sleep() {
    detail::BodyRecord* r = Simulated();
    if (!r || r->kinematic) return;
    r->body->setLinearVelocity(btVector3(0, 0, 0));
    r->body->setAngularVelocity(btVector3(0, 0, 0));
    // The velocities are cleared first so that the body does not resume its old motion when woken.
    // Forces already summed in the record are not cleared here.
    r->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (detail::BodyRecord* r = Simulated()) r->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const detail::BodyRecord* r = Simulated();
    // False also when there is no body, so false does not prove that one is moving.
    return r && !r->body->isActive();
}

}  // namespace platform

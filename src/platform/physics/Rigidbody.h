#pragma once

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

namespace detail {
struct BodyRecord;
class World;
}  // namespace detail

// A simulated body made of the colliders on its object and on children without a body of their
// own. Its centre of mass is its object's origin.
//
// - Dynamic bodies write their pose to the transform after each fixed step. When a script moved
//   or turned the transform since then, the body is placed there before the next step and keeps
//   its velocities.
// - Kinematic bodies follow their transform (or MovePosition / MoveRotation) every step,
//   sweeping smoothly through the solver sub-steps so that they push what they meet.
// - Configuration fields may change at any time; the change applies at the next fixed step.
// - A disabled Rigidbody counts as absent: its colliders turn static.
class Rigidbody : public Component {
public:
    static constexpr std::string_view kTypeName = "Rigidbody";
    static void Reflect(TypeBuilder<Rigidbody>& t);

    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;

    float mass = 1.0f;
    // Linear and angular damping per second: each second the speed is divided by e^drag.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    // RigidbodyConstraints bits.
    int constraints = kFreezeNone;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    // Ignored on kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // A push away from `centre` falling off linearly from `strength` there to nothing at
    // `radius` (no fall-off when radius is 0). The distance is measured to the body's centre of
    // mass; the direction comes from `centre` lowered by `upwardsModifier`, and is up when the
    // two coincide.
    void AddExplosionForce(float strength, const Vector3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // The body's pose in the world (the transform's while not simulated).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: the pose reached at the end of the next step. Dynamic: a placement.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class detail::World;
    // The simulated body, built at once if it was added since the last step; null while this
    // component is disabled or no physics service runs.
    detail::BodyRecord* Simulated() const;

    detail::BodyRecord* record_ = nullptr;
};

}  // namespace platform

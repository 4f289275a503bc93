#pragma once

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

namespace detail {
struct JointRecord;
class World;
}  // namespace detail

// Drives the hinge's angular velocity toward `targetVelocity` (degrees per second) with at most
// `force` torque. With `freeSpin` it only ever speeds the hinge up, never brakes it.
struct JointMotor {
    static constexpr std::string_view kTypeName = "JointMotor";
    static void Reflect(TypeBuilder<JointMotor>& t);

    float targetVelocity = 0.0f;
    float force = 0.0f;
    bool freeSpin = false;

    bool operator==(const JointMotor&) const = default;
};

// Degrees, relative to the pose the joint was created in, each within [-180, 180].
struct JointLimits {
    static constexpr std::string_view kTypeName = "JointLimits";
    static void Reflect(TypeBuilder<JointLimits>& t);

    float min = 0.0f;
    float max = 0.0f;

    bool operator==(const JointLimits&) const = default;
};

// Torque = spring * (targetPosition - angle, in radians) - damper * angular velocity (rad/s).
struct JointSpring {
    static constexpr std::string_view kTypeName = "JointSpring";
    static void Reflect(TypeBuilder<JointSpring>& t);

    float spring = 0.0f;
    float damper = 0.0f;
    // Degrees.
    float targetPosition = 0.0f;

    bool operator==(const JointSpring&) const = default;
};

// How a motor behaves as a flipper's coil does. Within `easeAngle` degrees of the limit it
// drives toward, its target speed falls in step with the angle left (to a tenth), so the bat
// eases into its stop; driving toward the rest limit (the one nearer angle 0, the pose it was
// made in) it pushes with `returnShare` of its force, as a return spring would. The defaults
// leave the motor as it is.
struct JointCoil {
    static constexpr std::string_view kTypeName = "JointCoil";
    static void Reflect(TypeBuilder<JointCoil>& t);

    float easeAngle = 0.0f;
    float returnShare = 1.0f;

    bool operator==(const JointCoil&) const = default;
};

// Base of the joints: the body on this object tied to `connectedBody`, or to the world when
// none. The two bodies do not collide with each other. The joint is built at the first fixed
// step at which both bodies are simulated; a change of `connectedBody` rebuilds it there.
class Joint : public Component {
public:
    static constexpr std::string_view kTypeName = "Joint";
    static void Reflect(TypeBuilder<Joint>& t);

    ~Joint() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Rigidbody> connectedBody;
    // A point in this object's local space (scaled with the object).
    Vector3 anchor{0.0f};

protected:
    // Only a concrete joint (hinge, spring) can be made, from code or from scene data.
    Joint() = default;

    friend class detail::World;
    detail::JointRecord* record_ = nullptr;
};

// A hinge about `axis` (local space) through `anchor`. angle() and velocity() measure this body
// against the connected one (or the world); positive follows the right-hand rule about the
// axis in world numbers, the same sense as math::AngleAxis.
class HingeJoint : public Joint {
public:
    static constexpr std::string_view kTypeName = "HingeJoint";
    static void Reflect(TypeBuilder<HingeJoint>& t);

    Vector3 axis{1.0f, 0.0f, 0.0f};
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    // Applies to the motor while limits are on.
    JointCoil coil;

    // Motor settings apply at once.
    const JointMotor& motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);

    // Degrees from the pose at creation, in (-180, 180]; 0 before the joint exists.
    float angle() const;
    // Degrees per second about the axis.
    float velocity() const;

private:
    JointMotor motor_;
    bool useMotor_ = false;
};

// Keeps the distance between `anchor` (local to this body) and the connected anchor within
// [minDistance, maxDistance], pulling with `spring` per unit of excess and damping the
// relative speed along the line with `damper`. The connected anchor is where this anchor was
// when the joint was built, in the connected body's space (or the world's).
class SpringJoint : public Joint {
public:
    static constexpr std::string_view kTypeName = "SpringJoint";
    static void Reflect(TypeBuilder<SpringJoint>& t);

    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

// Adds its forces to the Rigidbody on its object every fixed step, in FixedUpdate.
class ConstantForce : public Component {
public:
    static constexpr std::string_view kTypeName = "ConstantForce";
    static void Reflect(TypeBuilder<ConstantForce>& t);
    void FixedUpdate() override;

    // World axes.
    Vector3 force{0.0f};
    // The body's own axes.
    Vector3 relativeForce{0.0f};
    Vector3 torque{0.0f};
    Vector3 relativeTorque{0.0f};
};

}  // namespace platform

/*
 * Connects joints to the physics world and passes motor changes on to live bodies. A joint enters
 * the world when enabled and leaves it through its record when disabled or destroyed; the record
 * also answers the hinge's angle and velocity queries. ConstantForce stands apart: it has no
 * record and pushes the Rigidbody beside it at each fixed step.
 */
#include "platform/physics/Joints.h"

#include "platform/physics/BulletWorld.h"

namespace platform {

void JointMotor::Reflect(TypeBuilder<JointMotor>& t) {
    t.Field("targetVelocity", &JointMotor::targetVelocity)
        .Field("force", &JointMotor::force)
        .Field("freeSpin", &JointMotor::freeSpin);
}

void JointLimits::Reflect(TypeBuilder<JointLimits>& t) {
    t.Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}

void JointSpring::Reflect(TypeBuilder<JointSpring>& t) {
    t.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
}

void JointCoil::Reflect(TypeBuilder<JointCoil>& t) {
    t.Field("easeAngle", &JointCoil::easeAngle).Field("returnShare", &JointCoil::returnShare);
}

void Joint::Reflect(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::connectedBody).Field("anchor", &Joint::anchor);
}

Joint::~Joint() {
    if (record_) record_->world->Remove(*this);
}

void Joint::OnEnable() {
    // Adding only hands the joint over; the constraint itself may come later, which is why the
    // setters below test `built` as well as the record.
    if (PhysicsService* service = Physics::service()) service->world().Add(*this);
}

void Joint::OnDisable() {
    if (record_) record_->world->Remove(*this);
}

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t) {
    // The motor entries bind the private members directly, so setting them as fields wakes
    // nothing, while the SetUseMotor operation goes through the setter and does.
    t.Inherit<Joint>()
        .Field("axis", &HingeJoint::axis)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits)
        .Field("useSpring", &HingeJoint::useSpring)
        .Field("spring", &HingeJoint::spring)
        .Field("coil", &HingeJoint::coil)
        .Field("useMotor", &HingeJoint::useMotor_)
        .Field("motor", &HingeJoint::motor_)
        .Operation("SetUseMotor", &HingeJoint::SetUseMotor);
}

// Writing the motor it already has (a flipper does every frame) leaves a resting body asleep.
void HingeJoint::SetMotor(const JointMotor& motor) {
    if (motor == motor_) return;
    motor_ = motor;
    // Bullet does not move a sleeping body, so a new motor would have no effect until something
    // else woke it. Before the joint is built the value is only stored.
    if (record_ && record_->built) record_->own->body->activate(true);
}

void HingeJoint::SetUseMotor(bool use) {
    // Repeating the current value must not wake the body, as in SetMotor.
    if (use == useMotor_) return;
    useMotor_ = use;
    if (record_ && record_->built) record_->own->body->activate(true);
}

float HingeJoint::angle() const {
    return record_ ? record_->world->HingeAngle(*record_) : 0.0f;
}

float HingeJoint::velocity() const {
    return record_ ? record_->world->HingeVelocity(*record_) : 0.0f;
}

void SpringJoint::Reflect(TypeBuilder<SpringJoint>& t) {
    t.Inherit<Joint>()
        .Field("spring", &SpringJoint::spring)
        .Field("damper", &SpringJoint::damper)
        .Field("minDistance", &SpringJoint::minDistance)
        .Field("maxDistance", &SpringJoint::maxDistance);
}

void ConstantForce::Reflect(TypeBuilder<ConstantForce>& t) {
    t.Field("force", &ConstantForce::force)
        .Field("relativeForce", &ConstantForce::relativeForce)
        .Field("torque", &ConstantForce::torque)
        .Field("relativeTorque", &ConstantForce::relativeTorque);
}

void ConstantForce::FixedUpdate() {
    // Looked up at each step, so a Rigidbody added or removed later is noticed without any
    // caching.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    if (force != Vector3(0.0f)) body->AddForce(force);
    if (relativeForce != Vector3(0.0f)) body->AddRelativeForce(relativeForce);
    if (torque != Vector3(0.0f)) body->AddTorque(torque);
    // Turned into world axes first: on a body rotated 90 degrees about y, a relative torque of (1,
    // 0, 0) is applied as (0, 0, -1).
    if (relativeTorque != Vector3(0.0f)) body->AddTorque(body->rotation() * relativeTorque);
}

}  // namespace platform

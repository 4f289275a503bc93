/*
 * Stores position, rotation and scale relative to the parent and computes world values on each
 * read by walking up the parents. World setters convert into the parent's space and end in the
 * local setters, which call Touch. The stamps let a reader detect a change without comparing
 * placements.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

namespace {
// Shared by all transforms, so a higher stamp means a later change.
std::uint64_t g_lastStamp = 0;
}  // namespace

void Transform::Touch() {
    stamp_ = ++g_lastStamp;
}

std::uint64_t Transform::worldStamp() const {
    const Transform* p = parent();
    // A change to this transform or an ancestor raises the result: with own stamp 4 and parent
    // stamp 9 it is 9, and the next Touch on either gives at least 10.
    return p ? std::max(stamp_, p->worldStamp()) : stamp_;
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Keeps the stored rotation at unit length, so rounding does not build up over repeated turns.
    localRotation_ = glm::normalize(rotation);
    Touch();
}
void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    Touch();
}
Vector3 Transform::localEulerAngles() const {
    return math::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(math::Euler(degrees));
}

Matrix4 Transform::localToWorld() const {
    // Applied right to left: scale, then rotation, then translation, the same order as
    // TransformPoint.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Matrix4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::eulerAngles() const {
    return math::EulerAngles(rotation());
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies axis by axis and ignores rotation, so a turned child under an uneven parent scale
    // gets only an approximation. Parent (2, 1, 1) and local (1, 3, 1) give (2, 3, 1).
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(math::Euler(degrees));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::forward() const {
    return rotation() * axis::kForward;
}
Vector3 Transform::right() const {
    return rotation() * axis::kRight;
}
Vector3 Transform::up() const {
    return rotation() * axis::kUp;
}

void Transform::Translate(const Vector3& offset, bool worldSpace) {
    SetPosition(position() + (worldSpace ? offset : rotation() * offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion delta = math::Euler(eulerDegrees);
    if (worldSpace) {
        // A turn about world axes multiplies from the left, one about the object's own axes from
        // the right.
        SetRotation(delta * rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axisVector, float degrees) {
    const Quaternion delta = math::AngleAxis(degrees, axisVector);
    // Swings the offset from the point, then turns the object by the same amount. Half a turn
    // about the origin, on an axis at right angles to the offset, takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(math::LookRotation(direction, worldUp));
}

// Point transforms walk the chain one level at a time: the same products as the matrices,
// without building them (physics syncs read these for every collider every step).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* p = parent();
    // Undoes the outermost ancestor first, then at each level translation, rotation and scale, the
    // reverse of TransformPoint.
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    // Directions take rotation only; position and scale do not affect them.
    return rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}

}  // namespace platform

#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

// Placement of a scene object relative to its parent. World values are derived on demand
// from the parent chain, so a parent's move is seen at once by every descendant.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }
    Transform* parent() const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    // Euler angles in degrees, applied Z, then X, then Y.
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    // The product of the scales down the chain (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    void Translate(const Vector3& offset, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Turns so that forward points at `target`, with up as close to `worldUp` as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = axis::kUp);

    Matrix4 localToWorld() const;
    Matrix4 worldToLocal() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    // A stamp that grows whenever this transform, an ancestor, or the chain itself changes:
    // caches (physics, renderer) compare it to skip what has not moved.
    std::uint64_t worldStamp() const;

private:
    friend class SceneObject;
    friend class Scene;
    void Touch();

    SceneObject& owner_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    std::uint64_t stamp_ = 0;
};

}  // namespace platform

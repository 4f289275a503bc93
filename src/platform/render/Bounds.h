#pragma once

#include <array>

#include "platform/core/Math.h"

namespace platform {

// An axis-aligned box.
struct Bounds {
    Vector3 center{0.0f};
    // Half the size on each axis.
    Vector3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}
    static Bounds MinMax(const Vector3& min, const Vector3& max);

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis.
    void Expand(float amount);
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The box around this box's eight corners after `matrix`.
    Bounds Transformed(const Matrix4& matrix) const;
};

// n·p + distance = 0; points on the side the normal faces have a positive distance.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& normal, float distance) : normal(normal), distance(distance) {}
    Plane(const Vector3& normal, const Vector3& point);
    float GetDistanceToPoint(const Vector3& point) const {
        return glm::dot(normal, point) + distance;
    }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
};

// Left, right, bottom, top, near, far; every normal points into the frustum.
using FrustumPlanes = std::array<Plane, 6>;

namespace geometry {
// The planes of the volume that `viewProjection` maps into GL clip space.
FrustumPlanes CalculateFrustumPlanes(const Matrix4& viewProjection);
// True when the box is inside or crosses the planes (conservative: may keep a box that lies
// just outside a frustum corner).
bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
}  // namespace geometry

}  // namespace platform

/*
 * Does the box arithmetic and view culling for boxes stored as a centre and half sizes. Merging
 * goes through the corners and back, while overlap tests compare centre distances with half sizes.
 * Culling takes six planes from a combined matrix and drops a box that lies wholly behind one of
 * them.
 */
#include "platform/render/Bounds.h"

#include <cmath>

namespace platform {

Bounds Bounds::MinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
}

// A default box is a point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Vector3& point) {
    *this = MinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = MinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

void Bounds::Expand(float amount) {
    // Half goes to each side: an amount of 2 moves each face by 1.
    extents += Vector3(amount * 0.5f);
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 d = glm::abs(other.center - center);
    const Vector3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    // The new half-size is the absolute linear part applied to the old one.
    const Vector3 c = Vector3(matrix * Vector4(center, 1.0f));
    const glm::mat3 linear(matrix);
    Vector3 e(0.0f);
    // Unit extents turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
    for (int column = 0; column < 3; ++column) e += glm::abs(linear[column]) * extents[column];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

Plane::Plane(const Vector3& n, const Vector3& point) : normal(glm::normalize(n)) {
    distance = -glm::dot(normal, point);
}

namespace geometry {

FrustumPlanes CalculateFrustumPlanes(const Matrix4& m) {
    // GLM indexes by column first, so a row is gathered across columns.
    auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(raw[i]);
        const float length = glm::length(n);
        // Scaling w along with the normal makes plane distances true lengths.
        planes[i] = Plane(n / length, raw[i].w / length);
    }
    return planes;
}

bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // Distance of the box corner furthest along the normal.
        const float reach = glm::dot(glm::abs(plane.normal), bounds.extents);
        if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace geometry
}  // namespace platform

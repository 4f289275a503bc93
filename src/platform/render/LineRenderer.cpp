/*
 * Holds a line's points and gives them, and boxes around them, in world or local space.
 * `useWorldSpace` says which space `positions` are in, so WorldPoints and the two bounds methods
 * apply the object's transform only when the wanted space differs.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Inherit<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

// A negative count empties the line; growing keeps the old points and adds new ones at the origin.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::WorldPoints(std::vector<Vector3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out.insert(out.end(), positions.begin(), positions.end());
        return;
    }
    const Matrix4 toWorld = transform().localToWorld();
    for (const Vector3& p : positions) out.emplace_back(toWorld * Vector4(p, 1.0f));
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform().position(), Vector3(0.0f));
    const Matrix4 toWorld = useWorldSpace ? Matrix4(1.0f) : transform().localToWorld();
    // Starting from the first point keeps the origin out of the box unless the line reaches it.
    Bounds b(Vector3(toWorld * Vector4(positions.front(), 1.0f)), Vector3(0.0f));
    for (const Vector3& p : positions) b.Encapsulate(Vector3(toWorld * Vector4(p, 1.0f)));
    b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)));
    return b;
}

Bounds LineRenderer::localBounds() const {
    if (positions.empty()) return Bounds();
    // World-space points are measured in the object's space so that bounds() can treat
    // every renderer alike.
    const Matrix4 toLocal = useWorldSpace ? transform().worldToLocal() : Matrix4(1.0f);
    Vector3 first(toLocal * Vector4(positions.front(), 1.0f));
    Bounds b(first, Vector3(0.0f));
    for (const Vector3& p : positions) b.Encapsulate(Vector3(toLocal * Vector4(p, 1.0f)));
    // The floor avoids dividing by zero on a flattened axis.
    const Vector3 scale = glm::max(glm::abs(transform().lossyScale()), Vector3(1e-6f));
    const float halfWidth = std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f;
    // Dividing by the scale makes the margin come out as half the width in world units: width 2 at
    // scale 4 adds 0.25 here, which scales back to 1.
    b.extents += Vector3(halfWidth) / scale;
    return b;
}

}  // namespace platform

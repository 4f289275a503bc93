#pragma once

#include <string_view>
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

// A strip through `positions` drawn as a ribbon that turns to face the camera, its width
// going linearly from `startWidth` at the first point to `endWidth` at the last. Texture u
// runs 0 to 1 along the whole strip, v 0 to 1 across it. Both sides are drawn.
class LineRenderer : public Renderer {
public:
    static constexpr std::string_view kTypeName = "LineRenderer";
    static void Reflect(TypeBuilder<LineRenderer>& t);

    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    // Points in world space; otherwise in the object's own space.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;

    // The points in world space.
    void WorldPoints(std::vector<Vector3>& out) const;
    Bounds bounds() const override;
    Bounds localBounds() const override;
};

}  // namespace platform

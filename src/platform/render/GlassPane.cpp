/*
 * Works out where two strip lights mirror in a glass pane, and lists the live panes. Streaks takes
 * the eye into the pane's space, finds where each mirror image crosses the plane y = 0 there,
 * trims it to the pane and returns it in world space. Constructor and destructor keep the registry
 * that instances() returns.
 */
#include "platform/render/GlassPane.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

std::vector<GlassPane*>& Registry() {
    static std::vector<GlassPane*> panes;
    return panes;
}

}  // namespace

void GlassPane::Reflect(TypeBuilder<GlassPane>& t) {
    t.Field("size", &GlassPane::size)
        .Field("lightHeight", &GlassPane::lightHeight)
        .Field("lightSpacing", &GlassPane::lightSpacing)
        .Field("lightLength", &GlassPane::lightLength)
        .Field("lightWidth", &GlassPane::lightWidth)
        .Field("color", &GlassPane::color);
}

GlassPane::GlassPane() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

// The last pane fills the gap, so removal needs no search but changes the order; its stored index
// must follow.
GlassPane::~GlassPane() {
    auto& panes = Registry();
    GlassPane* last = panes.back();
    panes[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    panes.pop_back();
}

const std::vector<GlassPane*>& GlassPane::instances() {
    return Registry();
}

void GlassPane::Streaks(const Vector3& eye, std::vector<Streak>& out) const {
    out.clear();
    const Transform& frame = transform();
    const Vector3 e = frame.InverseTransformPoint(eye);
    if (e.y <= 0.0f || lightHeight <= 0.0f) return;
    // A light's mirror image lies as far below the glass as the light is above it; the eye
    // sees it where the line to the image crosses the glass, a share t of the way there.
    const float t = e.y / (e.y + lightHeight);
    const float halfX = size.x * 0.5f, halfZ = size.y * 0.5f;
    const Matrix4 toWorld = frame.localToWorld();
    // With the eye 10 above the glass and the lights at 30, t is 0.25, so a 1.2 tube shows a half
    // width of 0.15.
    const Vector3 halfWidth = Vector3(toWorld[0]) * (0.5f * lightWidth * t);
    for (const float side : {-0.5f, 0.5f}) {
        const float x = e.x + t * (side * lightSpacing - e.x);
        if (std::fabs(x) > halfX) continue;
        const float z0 = std::clamp(e.z + t * (-0.5f * lightLength - e.z), -halfZ, halfZ);
        const float z1 = std::clamp(e.z + t * (0.5f * lightLength - e.z), -halfZ, halfZ);
        // Both ends clamped to the same edge mean the reflection misses the pane.
        if (z1 - z0 <= 1e-4f) continue;
        out.push_back({Vector3(toWorld * Vector4(x, 0.0f, z0, 1.0f)),
                       Vector3(toWorld * Vector4(x, 0.0f, z1, 1.0f)), halfWidth});
    }
}

}  // namespace platform

/*
 * Casts 2D rays analytically against a shared list of enabled colliders, without using the Bullet
 * world. Colliders join the list in OnEnable and leave it in OnDisable or on destruction.
 * Physics2D::Raycast normalises the direction, filters the list by scene and layer, and keeps the
 * nearest result of each collider's Intersect. The placement is computed from the transform at
 * every test, so moved objects need no update call.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {

// One list for the whole process, holding plain pointers it does not own. Each collider must erase
// itself before it dies.
std::vector<Collider2D*>& Listed() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}

// The object's placement in the x-y plane: centre of the offset, unit x axis, scale.
struct Frame2D {
    Vector2 centre;
    Vector2 xAxis;
    Vector2 scale;
};

// Projects the 3D transform onto the x-y plane. For an object at (10, 0) with scale 2, turned 90
// degrees about z, an offset of (1, 0) puts the centre at (10, 2).
Frame2D FrameOf(const Collider2D& collider) {
    const Transform& t = collider.transform();
    const Vector3 x3 = t.rotation() * axis::kRight;
    Vector2 xAxis(x3.x, x3.y);
    const float length = glm::length(xAxis);
    // The x axis can point straight along z, as after a 90 degree turn about y. Its projection
    // then has no length to divide by, so the world x axis stands in.
    xAxis = length > 1e-6f ? xAxis / length : Vector2(1.0f, 0.0f);
    const Vector3 scale3 = t.lossyScale();
    const Vector2 scale(scale3.x, scale3.y);
    // A quarter turn counterclockwise from the x axis, so the pair is perpendicular however the
    // object is tilted.
    const Vector2 yAxis(-xAxis.y, xAxis.x);
    const Vector2 local = collider.offset * scale;
    const Vector3 position = t.position();
    return {Vector2(position.x, position.y) + xAxis * local.x + yAxis * local.y, xAxis, scale};
}

}  // namespace

void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
    t.Field("offset", &Collider2D::offset);
}

Collider2D::~Collider2D() {
    if (listed_) std::erase(Listed(), this);
}

void Collider2D::OnEnable() {
    // The flag keeps a collider from being listed twice.
    if (listed_) return;
    Listed().push_back(this);
    listed_ = true;
}

void Collider2D::OnDisable() {
    if (!listed_) return;
    std::erase(Listed(), this);
    listed_ = false;
}

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
    t.Inherit<Collider2D>().Field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::Intersect(const Vector2& origin, const Vector2& direction, float& distance,
                              Vector2& normal) const {
    const Frame2D frame = FrameOf(*this);
    const Vector2 yAxis(-frame.xAxis.y, frame.xAxis.x);
    // A negative scale mirrors the box; abs keeps the half extents usable as bounds.
    const Vector2 half = glm::abs(size * frame.scale) * 0.5f;
    const Vector2 rel = origin - frame.centre;
    // In the box's own axes its sides are parallel to x and y, so each axis can be tested
    // separately.
    const Vector2 o(glm::dot(rel, frame.xAxis), glm::dot(rel, yAxis));
    const Vector2 d(glm::dot(direction, frame.xAxis), glm::dot(direction, yAxis));
    // An origin inside or on the edge is a hit at distance 0, with the normal facing back along
    // the ray.
    if (std::abs(o.x) <= half.x && std::abs(o.y) <= half.y) {
        distance = 0.0f;
        normal = -direction;
        return true;
    }
    // Slabs: the ray enters the box at the latest entry and must not have left any slab.
    float enter = -kInfinity;
    float leave = kInfinity;
    int enterAxis = -1;
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to this pair of sides never crosses them, and dividing by d[i] would blow
        // up. It misses if it starts outside them; otherwise this axis sets no bound.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i];
        float t1 = (half[i] - o[i]) / d[i];
        // A ray heading in the negative direction meets the far side first.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        leave = std::min(leave, t1);
    }
    // Fails when no axis set an entry, when one slab is left before the other is entered, or when
    // the box lies behind the origin. From (-3, 0) along +x, half extents of 1 give enter 2 and
    // leave 4: a hit at 2.
    if (enterAxis < 0 || enter > leave || enter < 0.0f) return false;
    distance = enter;
    const float sign = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    normal = (enterAxis == 0 ? frame.xAxis : yAxis) * sign;
    return true;
}

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
    t.Inherit<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

// Solves t*t + 2*b*t + c = 0, which holds only for a unit `direction`. From (-3, 0) along +x to a
// circle of radius 1 at the origin, c is 8, b is -3 and disc is 1, so the distance is 2.
bool CircleCollider2D::Intersect(const Vector2& origin, const Vector2& direction, float& distance,
                                 Vector2& normal) const {
    const Frame2D frame = FrameOf(*this);
    // The larger scale factor keeps it a circle: radius 0.5 at scale (2, -3) becomes 1.5.
    const float r = std::abs(radius) * std::max(std::abs(frame.scale.x), std::abs(frame.scale.y));
    const Vector2 rel = origin - frame.centre;
    const float c = glm::dot(rel, rel) - r * r;
    if (c <= 0.0f) {
        distance = 0.0f;
        normal = -direction;
        return true;
    }
    const float b = glm::dot(rel, direction);
    // The origin is outside by now, so a ray not heading toward the centre cannot hit.
    if (b >= 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    distance = -b - std::sqrt(disc);
    const Vector2 point = origin + direction * distance;
    normal = glm::normalize(point - frame.centre);
    return true;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
    RaycastHit2D best;
    Application* app = Application::Current();
    const float length = glm::length(direction);
    // The negated test also rejects a NaN length.
    if (!app || !(length > 0.0f) || distance < 0.0f) return best;
    const Vector2 unit = direction / length;
    const Scene* scene = &app->scene();
    for (Collider2D* collider : Listed()) {
        // The list can hold colliders of other scenes.
        if (&collider->scene() != scene) continue;
        if (!(layerMask & (1 << collider->object().layer()))) continue;
        float at = 0.0f;
        Vector2 normal(0.0f);
        // A hit exactly at `distance` still counts.
        if (!collider->Intersect(origin, unit, at, normal) || at > distance) continue;
        // On a tie the collider listed first wins.
        if (best.hit && at >= best.distance) continue;
        best.hit = true;
        best.distance = at;
        best.point = origin + unit * at;
        best.normal = normal;
        best.collider = collider;
    }
    return best;
}

}  // namespace platform

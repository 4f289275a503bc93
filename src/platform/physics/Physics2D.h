#pragma once

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

// 2D colliders live in the x-y plane of the world: their object's position (x, y), its turn
// about z and its scale (x, y). They take part only in Physics2D ray casts.
class Collider2D : public Component {
public:
    static constexpr std::string_view kTypeName = "Collider2D";
    static void Reflect(TypeBuilder<Collider2D>& t);

    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;

    Vector2 offset{0.0f};

    // Distance along the unit `direction` at which the ray from `origin` enters this collider,
    // with the surface normal there; false when it misses. An origin inside gives distance 0
    // and the normal against the ray.
    virtual bool Intersect(const Vector2& origin, const Vector2& direction, float& distance,
                           Vector2& normal) const = 0;

private:
    bool listed_ = false;
};

class BoxCollider2D : public Collider2D {
public:
    static constexpr std::string_view kTypeName = "BoxCollider2D";
    static void Reflect(TypeBuilder<BoxCollider2D>& t);
    bool Intersect(const Vector2& origin, const Vector2& direction, float& distance,
                   Vector2& normal) const override;

    Vector2 size{1.0f};
};

// The radius takes the larger of the x and y scale factors.
class CircleCollider2D : public Collider2D {
public:
    static constexpr std::string_view kTypeName = "CircleCollider2D";
    static void Reflect(TypeBuilder<CircleCollider2D>& t);
    bool Intersect(const Vector2& origin, const Vector2& direction, float& distance,
                   Vector2& normal) const override;

    float radius = 0.5f;
};

struct RaycastHit2D {
    bool hit = false;
    Vector2 point{0.0f};
    Vector2 normal{0.0f};
    float distance = 0.0f;
    Component* collider = nullptr;
    SceneObject* object() const { return collider ? &collider->object() : nullptr; }
    explicit operator bool() const { return hit; }
};

class Physics2D {
public:
    // The nearest enabled 2D collider of the current scene on a layer of `layerMask` along the
    // ray; `direction` need not be unit length (a zero direction hits nothing).
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                                float distance = kInfinity, int layerMask = kDefaultRaycastLayers);
};

}  // namespace platform

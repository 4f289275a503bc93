#pragma once

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

namespace detail {
struct ColliderRecord;
class World;
}  // namespace detail

// The geometry a collider hands to the physics world, in its object's local space before scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    // Capsule axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
    bool convex = false;
};

// A solid or trigger volume on its object. Without a Rigidbody on itself or a parent it is
// static; otherwise it moves with that body. Sizes take the object's lossy scale, re-read every
// fixed step. A disabled collider (or one on an inactive object) touches nothing until enabled
// again. Removing a collider that touches something sends no Exit.
class Collider : public Component {
public:
    static constexpr std::string_view kTypeName = "Collider";
    static void Reflect(TypeBuilder<Collider>& t);

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled Rigidbody on this object or the nearest parent, or null.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    // Triggers report OnTriggerEnter/Stay/Exit and push nothing.
    bool isTrigger = false;
    PhysicMaterial material;

private:
    friend class detail::World;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    static void Reflect(TypeBuilder<BoxCollider>& t);
    ColliderShape shape() const override;

    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

// The radius takes the largest of the three scale factors.
class SphereCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";
    static void Reflect(TypeBuilder<SphereCollider>& t);
    ColliderShape shape() const override;

    Vector3 center{0.0f};
    float radius = 0.5f;
};

// `height` is the whole length along `direction`, end caps included.
class CapsuleCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
    ColliderShape shape() const override;

    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

// Convex: the convex hull of `vertices`. Otherwise a triangle mesh (three indices a triangle)
// that only static and kinematic bodies may carry. The data is read when the collider is
// enabled, or when the number of vertices or indices changes.
class MeshCollider : public Collider {
public:
    static constexpr std::string_view kTypeName = "MeshCollider";
    static void Reflect(TypeBuilder<MeshCollider>& t);
    ColliderShape shape() const override;

    std::vector<Vector3> vertices;
    std::vector<int> indices;
    bool convex = false;
};

}  // namespace platform

/*
 * Ties colliders to the running physics world and describes their geometry to it. Enabling a
 * collider adds it to the world; disabling or destroying it removes it through the record it
 * holds, so a null record means there is nothing to remove. Each concrete class fills a
 * ColliderShape from its own fields and leaves the rest at their defaults.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BulletWorld.h"

namespace platform {

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("material", &Collider::material);
}

Collider::~Collider() {
    // The world is reached through the record, not Physics::service(), so removal works even when
    // no current application can be found.
    if (record_) record_->world->Remove(*this);
}

void Collider::OnEnable() {
    // With no service running the collider stays out of the world; the PhysicsService constructor
    // picks up enabled ones when it starts.
    if (PhysicsService* service = Physics::service()) service->world().Add(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const SceneObject* at = &object(); at; at = at->parent()) {
        for (Rigidbody* rigidbody : at->GetComponents<Rigidbody>()) {
            // A disabled body does not end the search: with one here and an enabled one on the
            // parent, the parent's is returned.
            if (rigidbody->enabled()) return rigidbody;
        }
    }
    return nullptr;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Inherit<Collider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices)
        .Field("convex", &MeshCollider::convex);
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Points at the collider's own vectors instead of copying them, so the shape must not be used
    // after this collider is gone.
    s.vertices = &vertices;
    s.indices = &indices;
    s.convex = convex;
    return s;
}

}  // namespace platform

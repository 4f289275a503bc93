#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;
template <class T>
class TypeBuilder;

// Layer 2 is the "ignore ray casts" layer.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = ~0;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How AddForce / AddTorque treat their argument:
//   Force           mass-dependent, spread over the next fixed step (dv = F / m * step)
//   Acceleration    mass-independent, spread over the next fixed step (dv = a * step)
//   Impulse         mass-dependent, at once (dv = J / m)
//   VelocityChange  mass-independent, at once (dv = value)
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

enum class CollisionDetectionMode { Discrete, Continuous };

// Bits of Rigidbody::constraints; a set bit freezes that axis.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::string_view kTypeName = "collision detection mode";
    static const std::vector<std::pair<std::string_view, CollisionDetectionMode>>& Get();
};

// Surface of a collider. Two touching colliders use the average of their values.
struct PhysicMaterial {
    static constexpr std::string_view kTypeName = "PhysicMaterial";
    static void Reflect(TypeBuilder<PhysicMaterial>& t);

    float friction = 0.6f;
    // 0 keeps no energy in a bounce, 1 keeps all of it.
    float bounciness = 0.0f;

    bool operator==(const PhysicMaterial&) const = default;
};

struct ContactPoint {
    Vector3 point{0.0f};
    // Points away from the other collider, toward the receiver.
    Vector3 normal{0.0f};
    // Negative while the colliders overlap.
    float separation = 0.0f;
};

// What OnCollisionEnter/Stay/Exit receive. `collider` and `rigidbody` are the other side's.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* object() const;
    // The points of the last solver sub-step in which the two touched; empty on Exit.
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus the receiver's, taken just before they first touched in
    // this step.
    Vector3 relativeVelocity{0.0f};
};

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* object() const;
};

}  // namespace platform

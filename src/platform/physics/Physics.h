#pragma once

// The physics module: rigid bodies, colliders, triggers, joints, layers and ray casts on a
// Bullet world, and analytic 2D ray casts.
#include <memory>
#include <vector>

#include "platform/core/Application.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace detail {
class World;
}

struct PhysicsOptions {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Each fixed step runs in solver sub-steps of about this length (at least one).
    float solverStep = 0.001f;
    int solverIterations = 10;
};

// The physics world of one application: app.AddService<PhysicsService>(app).
//
// PhysicsStep(fixedDelta) brings the world up to date with the scene (new, removed, resized
// and moved colliders and bodies), runs the solver sub-steps, writes dynamic bodies back to
// their transforms, then calls the contact hooks. A pair of colliders touching in any sub-step
// counts as touching in that step, so a contact that starts and ends within one step still
// gives one Enter and, at the next step, one Exit. Hooks go, in a fixed order, to every enabled
// component of both colliders' objects and of the objects of the bodies they belong to.
// Pairs touch only if at least one side belongs to a Rigidbody (a dynamic one for solid pairs)
// and their layers collide.
class PhysicsService : public EngineService {
public:
    // Takes in the physics components already enabled in the application's scene.
    explicit PhysicsService(Application& app, PhysicsOptions options = {});
    ~PhysicsService() override;

    void PhysicsStep(float fixedDelta) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    float solverStep() const;
    void SetSolverStep(float seconds);
    void SetSolverIterations(int iterations);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);

    // For the physics components.
    detail::World& world() { return *world_; }

private:
    std::unique_ptr<detail::World> world_;
};

// The current application's physics service. Without one, queries find nothing and settings
// log an error.
class Physics {
public:
    static PhysicsService* service();

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // The nearest collider (triggers excepted) on a layer of `layerMask` that the ray enters
    // within maxDistance; a collider around the origin is not hit. `ray.direction` need not be
    // unit length.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    // Every such collider once, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
};

// Scene-level settings: applies its gravity (and solver step when above 0) to the world in
// Awake, so a scene file can set the table's gravity.
// A pair of layers that pass through each other.
struct LayerPair {
    static constexpr std::string_view kTypeName = "LayerPair";
    static void Reflect(TypeBuilder<LayerPair>& t);
    int a = 0;
    int b = 0;
};

// World settings written in scene data, applied when the scene wakes.
class PhysicsSettings : public Component {
public:
    static constexpr std::string_view kTypeName = "PhysicsSettings";
    static void Reflect(TypeBuilder<PhysicsSettings>& t);
    void Awake() override;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float solverStep = 0.0f;
    // Constraint solver passes per sub-step (0 keeps the current count).
    int solverIterations = 0;
    // More passes than this would stall every step for no gain in feel.
    static constexpr int kMaxSolverIterations = 1000;
    // The first value outside its limits, or "".
    std::string ValidateData() const;
    std::vector<LayerPair> ignoreCollisions;
};

// Registers every component and record type of the module.
void RegisterPhysicsTypes();

}  // namespace platform

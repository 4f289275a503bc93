/*
 * Puts a service and a static front end over the Bullet world. PhysicsService owns the world and
 * forwards to it; Physics finds the current application's service at each call and copes with
 * there being none. PhysicsSettings carries values from scene data to that service in Awake, so
 * the service has to exist before the scene wakes.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"

namespace platform {

const std::vector<std::pair<std::string_view, CollisionDetectionMode>>&
EnumNames<CollisionDetectionMode>::Get() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string_view, CollisionDetectionMode>> names{
        {"Discrete", CollisionDetectionMode::Discrete},
        {"Continuous", CollisionDetectionMode::Continuous}};
    return names;
}

void PhysicMaterial::Reflect(TypeBuilder<PhysicMaterial>& t) {
    t.Field("friction", &PhysicMaterial::friction).Field("bounciness", &PhysicMaterial::bounciness);
}

SceneObject* Collision::object() const {
    // A collision without a collider gives null, so callers must test the result.
    return collider ? &collider->object() : nullptr;
}
SceneObject* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}

PhysicsService::PhysicsService(Application& app, PhysicsOptions options)
    : world_(std::make_unique<detail::World>(options)) {
    // Components enabled before this service existed found no service in OnEnable and added
    // themselves nowhere, so they are taken in here. The world is called directly, which works
    // before the service can be looked up.
    app.scene().ForEachActiveComponent([this](Component& component) {
        // The walk selects active components, but a component's own enabled flag still has to be
        // tested.
        if (!component.enabled()) return;
        if (auto* collider = dynamic_cast<Collider*>(&component)) world_->Add(*collider);
        if (auto* rigidbody = dynamic_cast<Rigidbody*>(&component)) world_->Add(*rigidbody);
        if (auto* joint = dynamic_cast<Joint*>(&component)) world_->Add(*joint);
    });
}

// Defined here, where BulletWorld.h is included, because the header only forward-declares
// detail::World and unique_ptr needs the full type to delete it.
PhysicsService::~PhysicsService() = default;

void PhysicsService::PhysicsStep(float fixedDelta) {
    world_->Step(fixedDelta);
}

Vector3 PhysicsService::gravity() const {
    return world_->gravity();
}
void PhysicsService::SetGravity(const Vector3& gravity) {
    world_->SetGravity(gravity);
}
float PhysicsService::solverStep() const {
    return world_->solverStep();
}
void PhysicsService::SetSolverIterations(int iterations) {
    world_->SetSolverIterations(iterations);
}

void PhysicsService::SetSolverStep(float seconds) {
    world_->SetSolverStep(seconds);
}

void PhysicsService::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    world_->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsService::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return world_->GetIgnoreLayerCollision(layerA, layerB);
}

bool PhysicsService::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return world_->Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsService::RaycastAll(const Ray& ray, float maxDistance,
                                                   int layerMask) {
    return world_->RaycastAll(ray, maxDistance, layerMask);
}

namespace {
// Used by the calls that change settings, where a missing service would lose the change. Queries
// call Physics::service() themselves and stay silent.
PhysicsService* Require(std::string_view what) {
    PhysicsService* service = Physics::service();
    if (!service) Log::Error(std::string(what) + ": no physics service is running");
    return service;
}
}  // namespace

// Nothing is cached, so the result follows whichever application is current. Null means no
// application or no physics service in it.
PhysicsService* Physics::service() {
    Application* app = Application::Current();
    return app ? app->FindService<PhysicsService>() : nullptr;
}

Vector3 Physics::gravity() {
    const PhysicsService* service = Physics::service();
    // Without a service this reports the default a new one would start with, (0, -9.81, 0), not
    // zero.
    return service ? service->gravity() : PhysicsOptions{}.gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsService* service = Require("Physics.SetGravity")) service->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsService* service = Require("Physics.IgnoreLayerCollision")) {
        service->IgnoreLayerCollision(layerA, layerB, ignore);
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    const PhysicsService* service = Physics::service();
    // With no service no pair counts as ignored.
    return service && service->GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsService* service = Physics::service();
    // Without a service this returns false and leaves `hit` as the caller passed it.
    return service && service->Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsService* service = Physics::service();
    return service ? service->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

void LayerPair::Reflect(TypeBuilder<LayerPair>& t) {
    t.Field("a", &LayerPair::a).Field("b", &LayerPair::b);
}

void PhysicsSettings::Reflect(TypeBuilder<PhysicsSettings>& t) {
    t.Field("gravity", &PhysicsSettings::gravity)
        .Field("solverStep", &PhysicsSettings::solverStep)
        .Field("solverIterations", &PhysicsSettings::solverIterations)
        .Field("ignoreCollisions", &PhysicsSettings::ignoreCollisions);
}

// Checks the iterations before the step, so when both are bad only the iterations are reported.
// Zero passes both checks because Awake reads it as "keep the current value".
std::string PhysicsSettings::ValidateData() const {
    if (solverIterations < 0 || solverIterations > kMaxSolverIterations) {
        return "solverIterations " + std::to_string(solverIterations) + " is outside 0-" +
               std::to_string(kMaxSolverIterations);
    }
    // Written as a negated range so that NaN, which fails every ordered comparison, is rejected
    // too.
    if (!(solverStep >= 0.0f && solverStep <= 1.0f)) {
        return "solverStep " + std::to_string(solverStep) + " is outside 0-1 seconds";
    }
    return "";
}

void PhysicsSettings::Awake() {
    PhysicsService* service = Physics::service();
    // Nothing is kept for a retry: a service started after this point does not receive these
    // values from here.
    if (!service) {
        Log::Error("PhysicsSettings on '" + object().Path() + "': no physics service is running");
        return;
    }
    // Gravity has no "keep" value, so it is applied even when the scene data leaves it at its
    // default.
    service->SetGravity(gravity);
    // A step of 0 leaves the service's own step in place, by default 0.001 seconds.
    if (solverStep > 0.0f) service->SetSolverStep(solverStep);
    if (solverIterations > 0) {
        // Clamped here as well, so Awake does not rely on ValidateData having run: 5000 is applied
        // as 1000.
        service->SetSolverIterations(std::min(solverIterations, kMaxSolverIterations));
    }
    // Pairs are only switched to ignored. A pair missing from the list keeps whatever state it
    // had, so this never turns collisions back on.
    for (const LayerPair& pair : ignoreCollisions)
        service->IgnoreLayerCollision(pair.a, pair.b, true);
}

void RegisterPhysicsTypes() {
    TypeOf<PhysicMaterial>();
    TypeOf<JointMotor>();
    TypeOf<JointLimits>();
    TypeOf<JointSpring>();
    TypeOf<Collider>();
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<MeshCollider>();
    TypeOf<Rigidbody>();
    TypeOf<Joint>();
    TypeOf<HingeJoint>();
    TypeOf<SpringJoint>();
    TypeOf<ConstantForce>();
    TypeOf<PhysicsSettings>();
    TypeOf<Collider2D>();
    TypeOf<BoxCollider2D>();
    TypeOf<CircleCollider2D>();
}

}  // namespace platform

#pragma once

// Private to the physics module (never included by a public header): the Bullet world behind
// PhysicsService and the records that tie components to Bullet objects.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/Physics.h"

namespace platform::detail {

struct BodyRecord;
class World;

// What a Bullet collision object stands for (its user pointer); kind in the user index.
enum class OwnerKind : int { Collider = 1, Body = 2 };

struct ColliderRecord {
    Collider* collider = nullptr;
    World* world = nullptr;
    // Unique for the record's life; orders pairs and events.
    std::uint32_t id = 0;
    // Index in World::slots_ + 1, written into contact points.
    int slot = 0;
    // The body this collider moves with, or null when static.
    BodyRecord* body = nullptr;
    bool placed = false;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    // Own collision object: static solids and every trigger.
    std::unique_ptr<btCollisionObject> object;

    // Settings the shape was built from.
    ColliderShape built;
    Vector3 builtScale{0.0f};
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    // A concave mesh on a dynamic body is built as its hull.
    bool builtForDynamic = false;
    bool trigger = false;
    PhysicMaterial material;
    int layer = 0;
    // Pose relative to the body's frame (shape centre included), or the world pose when static.
    btTransform local = btTransform::getIdentity();
    Vector3 lastPosition{0.0f};
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform's world stamp when last read: unchanged means unmoved.
    std::uint64_t lastStamp = 0;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    World* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> solids;
    std::vector<ColliderRecord*> triggers;
    bool inWorld = false;
    bool shapeDirty = true;
    // Bit per layer of its solid colliders.
    std::uint32_t layers = 0;
    // The smallest radius that fits inside its solids, for CCD.
    float innerRadius = 0.0f;

    // Settings applied to the Bullet body.
    float mass = -1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    int constraints = -1;

    // The pose last written to (or read from) the transform.
    Vector3 writtenPosition{0.0f};
    Quaternion writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Kinematic sweep of the current step.
    btTransform sweepFrom = btTransform::getIdentity();
    btTransform sweepTo = btTransform::getIdentity();
    bool sweeping = false;
    bool hasTargetPosition = false;
    bool hasTargetRotation = false;
    Vector3 targetPosition{0.0f};
    Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Spread over the sub-steps of the next step.
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    btVector3 angularAcceleration{0, 0, 0};
    // Velocity before the current sub-step, for the relative velocity of new contacts.
    btVector3 previousVelocity{0, 0, 0};
};

struct JointRecord {
    Joint* joint = nullptr;
    // The joint as a hinge, or null for a spring: found once, not every sub-step.
    HingeJoint* hinge = nullptr;
    World* world = nullptr;
    BodyRecord* own = nullptr;
    BodyRecord* connected = nullptr;
    const Rigidbody* connectedWanted = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    // Hinge: the axis in this body's frame and the relative rotation at creation.
    btVector3 axisLocal{1, 0, 0};
    Quaternion restRelative{1.0f, 0.0f, 0.0f, 0.0f};
    JointLimits appliedLimits{1.0f, -1.0f};
    bool limitsOn = false;
    // The motor last given to Bullet: only a change wakes a resting body.
    JointMotor appliedMotor{};
    bool motorApplied = false;
    // Spring joint: anchors in each body's frame (the connected one in world space if none).
    btVector3 anchorOwn{0, 0, 0};
    btVector3 anchorConnected{0, 0, 0};
    bool built = false;
    bool missingBodyReported = false;
};

// Collision pair bookkeeping between steps.
struct PairState {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool touching = false;
    bool touchedThisStep = false;
    int contactSubStep = -1;
    // Normals toward `a`.
    std::vector<ContactPoint> contacts;
    // b's velocity minus a's.
    Vector3 relativeVelocity{0.0f};
};

class World {
public:
    explicit World(const PhysicsOptions& options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    void Step(float fixedDelta);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);
    float solverStep() const { return solverStep_; }
    void SetSolverStep(float seconds);
    void SetSolverIterations(int iterations);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);

    // Used by the Bullet callbacks.
    bool Collides(const btCollisionObject* a, const btCollisionObject* b) const;
    bool Collides(const ColliderRecord& a, const ColliderRecord& b) const;
    ColliderRecord* Resolve(const btCollisionObject* object, int slot) const;
    void CollectContacts();
    void BeforeSubStep(float dt, float fraction);

    // Builds what was added since the last step (bodies, their shapes), so a new Rigidbody can
    // take velocities and impulses at once.
    void SyncTopology();
    float HingeAngle(const JointRecord& record) const;
    float HingeVelocity(const JointRecord& record) const;

private:
    void SyncColliders();
    void SyncBodies();
    void SyncJoints();
    void AfterStep();
    void DispatchEvents();

    void Attach(ColliderRecord& record, BodyRecord* body);
    void Detach(ColliderRecord& record);
    bool BuildShape(ColliderRecord& record, const Vector3& scale);
    void CreateBody(BodyRecord& record);
    void RebuildBody(BodyRecord& record);
    bool SettingsChanged(const BodyRecord& record) const;
    void ApplyBodySettings(BodyRecord& record);
    btVector3 Inertia(const BodyRecord& record, float mass) const;
    void ApplyJoint(JointRecord& record, float dt);
    void AddBodyToWorld(BodyRecord& record);
    void RemoveBodyFromWorld(BodyRecord& record);
    void ForgetPairs(const ColliderRecord& record);
    void BuildJoint(JointRecord& record);
    void DropJoint(JointRecord& record);
    void DropJointsOf(const BodyRecord& body);
    BodyRecord* FindBodyFor(const Collider& collider) const;
    btTransform LocalPose(const ColliderRecord& record, const Vector3& scale) const;

    Vector3 gravity_;
    float solverStep_;
    int subStep_ = 0;
    std::uint32_t nextId_ = 1;
    // Bit b of layerMatrix_[a]: layers a and b collide.
    std::uint32_t layerMatrix_[32];

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<ColliderRecord*> slots_;
    std::vector<int> freeSlots_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    bool topologyDirty_ = true;

    std::unordered_map<std::uint64_t, PairState> pairs_;

    struct Event {
        enum Kind { Enter, Stay, Exit } kind = Enter;
        bool trigger = false;
        std::uint64_t key = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
        std::vector<ContactPoint> contacts;
        Vector3 relativeVelocity{0.0f};
    };
    std::vector<Event> events_;
    std::size_t eventCount_ = 0;
    Collision scratch_;
};

btVector3 ToBt(const Vector3& v);
Vector3 FromBt(const btVector3& v);
btQuaternion ToBt(const Quaternion& q);
Quaternion FromBt(const btQuaternion& q);

}  // namespace platform::detail

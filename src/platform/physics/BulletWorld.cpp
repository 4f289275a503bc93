/*
 * Runs the physics on Bullet: scene colliders, rigid bodies and joints are mirrored in records
 * that own Bullet objects, stepped, and reported back as enter, stay and exit callbacks. Step
 * copies scene changes into Bullet (topology, colliders, bodies, joints, in that order), runs
 * equal sub-steps, writes poses to the transforms and then delivers events. Broad phase, near
 * phase and compound children are filtered through World::Collides. New contact points are tagged
 * with collider slots, which lets CollectContacts name the collider behind a compound child, and
 * pair states carry "touching" from one step to the next. Bullet keeps raw pointers to what the
 * records own, so objects leave its world before they are freed.
 */
#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereBoxAlgorithm.h"

namespace platform::detail {

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// Quaternion takes w first while btQuaternion takes it last. A mixed-up order would still compile
// and turn things the wrong way.
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

namespace {

// Solid colliders closer than this count as touching, as a contact offset does.
constexpr float kContactOffset = 0.01f;
// A hinge this close to a limit is at its stop.
constexpr float kStopDegrees = 1.0f;
// Floor for half extents and radii, so a collider scaled flat still gives Bullet a shape with some
// volume.
constexpr float kMinExtent = 1e-4f;

btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// A rotation and its negated quaternion are the same, hence the absolute value of w. The squared
// length lets offsets below about 1e-6 pass. RebuildBody asks this to decide whether a lone shape
// needs a compound around it.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f &&
           std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Rotations a float round trip through Bullet's matrix apart.
bool SameUpToRounding(const Quaternion& a, const Quaternion& b) {
    constexpr float kRounding = 1e-6f;
    // q and -q are the same rotation, and reading one back from a matrix may change the sign. For
    // (1, 0, 0, 0) and (-1, 0, 0, 0) the dot is -1, so b is flipped and the differences are 0.
    const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return std::abs(a.w - sign * b.w) <= kRounding && std::abs(a.x - sign * b.x) <= kRounding &&
           std::abs(a.y - sign * b.y) <= kRounding && std::abs(a.z - sign * b.z) <= kRounding;
}

// Compares the settings only. Vertices and indices are left out; SyncColliders watches their
// counts beside this.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.convex == b.convex;
}

// Bullet wraps a compound child or mesh triangle in a wrapper whose parent is the shape around it.
// BuildShape tags collider shapes alone, so an untagged triangle leads outward to its mesh. Null
// means that no shape on the way belongs to a collider.
ColliderRecord* FromWrapper(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent) {
        if (void* owner = wrapper->getCollisionShape()->getUserPointer()) {
            return static_cast<ColliderRecord*>(owner);
        }
    }
    return nullptr;
}

// Tags every new contact point with the colliders on each side (compound children and mesh
// triangles included) and mixes their materials by average.
bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                    const btCollisionObjectWrapper* wrapper1, int, int) {
    ColliderRecord* a = FromWrapper(wrapper0);
    ColliderRecord* b = FromWrapper(wrapper1);
    if (!a || !b) return false;
    // Bullet's part ids are reused to hold slots. Slots begin at 1, so anything below that reads
    // as untagged in ImpactSolver and Resolve.
    point.m_partId0 = a->slot;
    point.m_partId1 = b->slot;
    // Friction 0.2 against 0.6 gives 0.4. Bullet's own rule multiplies instead, which would give
    // 0.12.
    point.m_combinedFriction = 0.5f * (a->material.friction + b->material.friction);
    point.m_combinedRestitution = 0.5f * (a->material.bounciness + b->material.bounciness);
    return false;
}

// A body is admitted to the near phase by the union of its colliders' layers, so single children
// still have to be checked. A shape without a record is left to Bullet.
bool OnChildPair(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
    const auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
    if (!a || !b) return true;
    return a->world->Collides(*a, *b);
}

// Called by Bullet at the end of each sub-step, since the constructor registers it as a post-tick
// callback; the world pointer was stored along with it.
void OnTick(btDynamicsWorld* dynamics, btScalar) {
    static_cast<World*>(dynamics->getWorldUserInfo())->CollectContacts();
}

// The broad-phase gate: a pair refused here gets no entry in the pair cache. Bullet asks when two
// bounds begin to overlap, so a pair already admitted and since forbidden is stopped by
// FilteringDispatcher instead.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const World& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        return world_.Collides(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                               static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    const World& world_;
};

// Filters every near-phase pair each sub-step, so layer and body changes apply at once.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const World& world)
        : btCollisionDispatcher(configuration), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Two sleeping objects cannot come closer to each other. Static colliders sleep as well,
        // so a body asleep on a wall costs no contact work.
        if (!a->isActive() && !b->isActive()) return false;
        // This replaces Bullet's own test, so the ignore lists have to be asked here. BuildJoint
        // relies on them to keep bodies joined by a spring from colliding.
        if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
        return world_.Collides(a, b);
    }

private:
    const World& world_;
};

std::string PathOf(const Component& component) {
    return component.object().Path();
}

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// Radius of a sphere that fits inside the shape.
float InnerRadius(const ColliderRecord& record) {
    const btCollisionShape* shape = record.shape.get();
    if (!shape) return 0.0f;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half =
                static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // The thinnest direction decides: half extents of (1, 0.5, 2) give 0.5.
            return std::min({half.x(), half.y(), half.z()});
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape*>(shape)->getRadius();
        case CAPSULE_SHAPE_PROXYTYPE:
            return static_cast<const btCapsuleShape*>(shape)->getRadius();
        default: {
            btVector3 min, max;
            shape->getAabb(btTransform::getIdentity(), min, max);
            // Half of the bounding box's half extent, because a hull need not fill its box. A hull
            // 2 units across in each direction gives 0.5.
            const btVector3 half = (max - min) * 0.25f;
            return std::min({half.x(), half.y(), half.z()});
        }
    }
}

// Who stands behind a Bullet object. A static collider sets only `collider`, a body with its solid
// shapes only `body`, and a trigger carried by a body sets both.
struct Owner {
    ColliderRecord* collider = nullptr;
    BodyRecord* body = nullptr;
};

// The user index tells which type the untyped pointer has, so it must be looked at before the
// cast. An unknown index leaves both fields null.
Owner OwnerOf(const btCollisionObject* object) {
    Owner owner;
    if (object->getUserIndex() == static_cast<int>(OwnerKind::Collider)) {
        owner.collider = static_cast<ColliderRecord*>(object->getUserPointer());
        owner.body = owner.collider->body;
    } else if (object->getUserIndex() == static_cast<int>(OwnerKind::Body)) {
        owner.body = static_cast<BodyRecord*>(object->getUserPointer());
    }
    return owner;
}

// Live worlds in the process. Bullet's two contact callbacks are globals, so they are cleared when
// the last world goes.
int g_worlds = 0;

// Marks a contact point solved as an impact in the last sub-step (a bit Bullet leaves free).
constexpr int kImpactFlag = 1 << 12;

// Bullet makes contacts a little before the surfaces touch and lets the gap close at its own
// speed, which eats a slow ball's bounce (at 1 kHz a gap of 0.02 is 20 units/s). So a contact
// whose gap closes within this sub-step is an impact, solved as touching with its full bounce,
// and one whose gap stays open bounces nothing yet. Both are put back after the solve.
class ImpactSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* draw,
                        btDispatcher* dispatcher) override {
        // Kept as a member and emptied rather than rebuilt, so its memory is reused from one
        // sub-step to the next.
        saved_.clear();
        for (int m = 0; m < numManifolds; ++m) {
            btPersistentManifold& manifold = *manifolds[m];
            // Null for a plain collision object such as a static wall; PointVelocity takes that to
            // be standing still.
            const btRigidBody* a = btRigidBody::upcast(manifold.getBody0());
            const btRigidBody* b = btRigidBody::upcast(manifold.getBody1());
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                btManifoldPoint& point = manifold.getContactPoint(p);
                // Bullet keeps contact points from one sub-step to the next, so the mark of the
                // previous solve has to be wiped.
                point.m_contactPointFlags &= ~kImpactFlag;
                const btScalar gap = point.getDistance();
                // Continuous sweeps add their own points (untagged, for a fast body); those
                // are left to Bullet, which takes the bounce once the surfaces meet.
                if (gap <= 0.0f || point.m_partId0 < 1) continue;
                // The normal points from b toward a, so b's velocity minus a's along it is
                // positive while they approach. A ball falling at 20 units/s in a 1 ms sub-step
                // covers 0.02: a gap of 0.015 counts as an impact, one of 0.03 does not.
                const btVector3 closing = PointVelocity(b, point.getPositionWorldOnB(), info) -
                                          PointVelocity(a, point.getPositionWorldOnA(), info);
                // Stored before either value is changed, since the loop after the solve restores
                // both from here.
                saved_.push_back({&point, gap, point.m_combinedRestitution});
                if (closing.dot(point.m_normalWorldOnB) * info.m_timeStep >= gap) {
                    // At distance 0 the solver has no gap left to close at its own speed and
                    // applies the full bounce.
                    point.m_distance1 = 0.0f;
                    point.m_contactPointFlags |= kImpactFlag;
                } else {
                    // Otherwise Bullet would bounce the body off a surface that it has not reached
                    // yet.
                    point.m_combinedRestitution = 0.0f;
                }
            }
        }
        const btScalar result = btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw,
            dispatcher);
        // CollectContacts reads the true gap afterwards, and a point that lives on needs its
        // bounce in the next sub-step.
        for (const Saved& s : saved_) {
            s.point->m_distance1 = s.gap;
            s.point->m_combinedRestitution = s.restitution;
        }
        return result;
    }

private:
    // The velocity the solver starts from: this sub-step's forces (gravity) included.
    static btVector3 PointVelocity(const btRigidBody* body, const btVector3& at,
                                   const btContactSolverInfo& info) {
        // Covers static colliders, which are not rigid bodies.
        if (!body) return btVector3(0, 0, 0);
        // Acceleration times the sub-step is added because the stored velocity does not yet hold
        // this sub-step's gravity. Without it, a body starting from rest just above the floor
        // would look motionless.
        return body->getVelocityInLocalPoint(at - body->getCenterOfMassPosition()) +
               body->getTotalForce() * body->getInvMass() * info.m_timeStep;
    }
    // A changed point with the values to put back. The pointers need to last only for the one
    // solve.
    struct Saved {
        btManifoldPoint* point;
        btScalar gap;
        btScalar restitution;
    };
    std::vector<Saved> saved_;
};

// Bullet's world walks every collision object, and moves every body, each sub-step; a table
// is mostly walls, with sleeping bodies among its few moving ones.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration,
                  const std::vector<std::unique_ptr<BodyRecord>>& bodies)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), bodies_(bodies) {}

    // Only what moves needs new bounds: the bodies, and the triggers they carry (static
    // colliders sleep, and are given their bounds when they are moved).
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
        // Triggers are plain collision objects and missing from Bullet's list of rigid bodies, so
        // they are reached through the records.
        for (const auto& body : bodies_) {
            for (const ColliderRecord* trigger : body->triggers) {
                if (trigger->object && trigger->object->isActive())
                    updateSingleAabb(trigger->object.get());
            }
        }
    }

protected:
    // A sleeping body is still (Bullet zeroes its velocity): there is nothing to predict, and
    // it is predicted again before it is next read, once it has woken.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // Kinematic bodies are placed by BeforeSubStep and have no motion to predict.
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            // Bullet raises (1 - damping) to the step's power for each velocity: with no drag
            // that is 1, and two powf calls per body and sub-step saved.
            if (body->getLinearDamping() != 0.0f || body->getAngularDamping() != 0.0f) {
                body->applyDamping(timeStep);
            }
            // The prediction goes into the interpolation pose; the world pose stays as it is until
            // Bullet integrates the motion.
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
    // Kinematic bodies are among the moving ones: the walls need not be looked at.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // Bullet works out a kinematic body's velocity here from how far it moved since the
            // last sub-step. Without it a moving flipper or platform would hit things as if it
            // stood still.
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
                body->saveKinematicState(timeStep);
            }
        }
    }

private:
    // Refers to World's own list, not a copy, so it sees bodies come and go. World therefore
    // destroys this object before the list.
    const std::vector<std::unique_ptr<BodyRecord>>& bodies_;
};

// Manifolds and contact algorithms kept ready; a table has a few dozen pairs at most.
constexpr int kContactPoolSize = 256;

}  // namespace

// Builds Bullet's parts from the bottom up, since each is handed raw pointers to those before it.
// The sub-step length is held between 0.1 ms and 1 s.
World::World(const PhysicsOptions& options)
    : gravity_(options.gravity), solverStep_(std::clamp(options.solverStep, 1e-4f, 1.0f)) {
    // A set bit means that two layers collide, so at the start all of them do.
    for (auto& row : layerMatrix_) row = 0xffffffffu;
    // Bullet's default pools (4096 of each, about 4 MB) sit mostly unused; past the pools it
    // takes memory from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<FilteringDispatcher>(configuration_.get(), *this);
    // Registered before any bodies exist, because Bullet picks a pair's algorithm when the pair
    // first needs one.
    RegisterSphereBoxAlgorithm(*dispatcher_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<LayerFilter>(*this);
    // The pair cache keeps a bare pointer, which is why the filter is held as a member.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<ImpactSolver>();
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                configuration_.get(), bodies_);
    dynamics_->setGravity(ToBt(gravity_));
    // Sleeping objects keep their old bounds, so whoever moves a static collider has to update its
    // bounds by hand, as SyncColliders does.
    dynamics_->setForceUpdateAllAabbs(false);
    btContactSolverInfo& solver = dynamics_->getSolverInfo();
    // With no iterations at all, contacts and hinges would go unsolved.
    solver.m_numIterations = std::max(1, options.solverIterations);
    // Overlaps are undone by moving, never by pushing: at 1 kHz a velocity fix would throw
    // resting bodies up.
    solver.m_splitImpulse = true;
    // A threshold of 0 sends even the slightest overlap through the split impulse.
    solver.m_splitImpulsePenetrationThreshold = 0.0f;
    // A resting ball meets the floor at gravity × sub-step each sub-step (0.2 units/s at real
    // gravity): below this speed a contact keeps no bounce, so nothing at rest jitters.
    solver.m_restitutionVelocityThreshold = 0.5f;
    // The final false asks for the call after each sub-step rather than before it.
    dynamics_->setInternalTickCallback(&OnTick, this, false);
    // Both callbacks are shared by all worlds. They find their way through the records behind the
    // shapes, so it does not matter which world set them.
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &OnChildPair;
    ++g_worlds;
}

// Takes things down in order of dependence: joints refer to bodies, and bodies use the colliders'
// shapes. Each component's record_ is cleared too, so one that outlives the world sees itself as
// unregistered.
World::~World() {
    for (auto& joint : joints_) {
        DropJoint(*joint);
        joint->joint->record_ = nullptr;
    }
    for (auto& body : bodies_) {
        RemoveBodyFromWorld(*body);
        body->rigidbody->record_ = nullptr;
    }
    for (auto& collider : colliders_) {
        if (collider->object) dynamics_->removeCollisionObject(collider->object.get());
        collider->collider->record_ = nullptr;
    }
    // The dynamics world uses the solver, broad phase and dispatcher through raw pointers, so it
    // goes before them.
    dynamics_.reset();
    if (--g_worlds == 0) {
        gContactAddedCallback = nullptr;
        gCompoundChildShapePairCallback = nullptr;
    }
}

// ---- registration ----

void World::Add(Collider& collider) {
    // Adding twice does nothing. The collider is only noted here; SyncTopology builds and places
    // it at the next Step or ray cast.
    if (collider.record_) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->world = this;
    // The id counts up with each collider and gives pairs a stable order. The slot is a small
    // number that is reused and fits in a contact point.
    record->id = nextId_++;
    // Slot n lives at slots_[n - 1]. A freed slot is taken before the table grows.
    if (!freeSlots_.empty()) {
        record->slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[record->slot - 1] = record.get();
    } else {
        slots_.push_back(record.get());
        // The size after the push is the 1-based slot: the first collider gets 1.
        record->slot = static_cast<int>(slots_.size());
    }
    collider.record_ = record.get();
    colliders_.push_back(std::move(record));
    topologyDirty_ = true;
}

void World::Remove(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    // The shape must be out of Bullet before the record that owns it is freed.
    Detach(*record);
    // Pairs point to the record, so they go as well. As a result no exit callback follows for a
    // removed collider.
    ForgetPairs(*record);
    // Contact points may still carry this slot. Emptied, it makes Resolve fall back on the object
    // itself.
    slots_[record->slot - 1] = nullptr;
    freeSlots_.push_back(record->slot);
    collider.record_ = nullptr;
    // This frees the record, so it comes after everything that still uses it.
    std::erase_if(colliders_, [record](const auto& owned) { return owned.get() == record; });
}

// As with colliders, the Bullet body is made later, in SyncTopology. Until then record->body is
// null, and the code that uses it checks for that.
void World::Add(Rigidbody& rigidbody) {
    if (rigidbody.record_) return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &rigidbody;
    record->world = this;
    rigidbody.record_ = record.get();
    bodies_.push_back(std::move(record));
    topologyDirty_ = true;
}

void World::Remove(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.record_;
    if (!record) return;
    // Joints go first: dropping one still touches both of its bodies.
    DropJointsOf(*record);
    RemoveBodyFromWorld(*record);
    // The colliders stay registered with their shapes intact. Marked as not placed, they are
    // attached at the next topology pass to a body further up, or become static.
    for (ColliderRecord* solid : record->solids) {
        solid->body = nullptr;
        solid->placed = false;
    }
    for (ColliderRecord* trigger : record->triggers) {
        // A carried trigger has its own Bullet object, set up as kinematic for this body, so it is
        // thrown away and built anew by Attach.
        if (trigger->object) dynamics_->removeCollisionObject(trigger->object.get());
        trigger->object.reset();
        trigger->body = nullptr;
        trigger->placed = false;
    }
    // A collider whose shape failed to build is placed on the body without joining either
    // list; it must not keep pointing at the record about to go.
    for (auto& owned : colliders_) {
        if (owned->body != record) continue;
        owned->body = nullptr;
        owned->placed = false;
    }
    rigidbody.record_ = nullptr;
    std::erase_if(bodies_, [record](const auto& owned) { return owned.get() == record; });
    topologyDirty_ = true;
}

// The joint is built at the next Step, once SyncTopology has made the bodies that it links.
void World::Add(Joint& joint) {
    if (joint.record_) return;
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    record->world = this;
    joint.record_ = record.get();
    joints_.push_back(std::move(record));
}

void World::Remove(Joint& joint) {
    JointRecord* record = joint.record_;
    if (!record) return;
    // Takes the constraint out of Bullet, or ends the ignored collision, while the record still
    // names the bodies.
    DropJoint(*record);
    joint.record_ = nullptr;
    std::erase_if(joints_, [record](const auto& owned) { return owned.get() == record; });
}

// ---- settings ----

void World::SetGravity(const Vector3& gravity) {
    // Kept beside Bullet's own copy because ApplyBodySettings hands it to each body that uses
    // gravity.
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (auto& body : bodies_) {
        if (body->body) body->body->activate(true);
    }
}

void World::SetSolverIterations(int iterations) {
    // Takes effect with the next sub-step; anything below 1 counts as 1.
    dynamics_->getSolverInfo().m_numIterations = std::max(1, iterations);
}

void World::SetSolverStep(float seconds) {
    // Written as a negation so that NaN is turned away too. The old step length stays in force.
    if (!(seconds > 0.0f)) {
        Log::Error("Physics: the solver step must be above 0 seconds, not " +
                   std::to_string(seconds));
        return;
    }
    // Step reads this when it divides its time, so a change applies from the next Step. A value of
    // 0.00005 is raised to 0.0001.
    solverStep_ = std::clamp(seconds, 1e-4f, 1.0f);
}

void World::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The layer numbers index the matrix and serve as shift widths for 32-bit masks, so neither
    // may leave 0 to 31.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers run 0 to 31, not " +
                   std::to_string(layerA) + " and " + std::to_string(layerB));
        return;
    }
    // Both rows are written to keep the matrix symmetric, because lookups read just one. For
    // layers 2 and 5 that is bit 5 of row 2 and bit 2 of row 5.
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    if (ignore) {
        layerMatrix_[layerA] &= ~bitB;
        layerMatrix_[layerB] &= ~bitA;
    } else {
        layerMatrix_[layerA] |= bitB;
        layerMatrix_[layerB] |= bitA;
    }
}

bool World::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("Physics.GetIgnoreLayerCollision: layers run 0 to 31, not " +
                   std::to_string(layerA) + " and " + std::to_string(layerB));
        // Reported as not ignored, after the error on the log.
        return false;
    }
    return (layerMatrix_[layerA] & (1u << layerB)) == 0;
}

// ---- filtering ----

namespace {
// True when any layer in set a collides with any layer in set b. With a = 0b1001 and b = 0b0100,
// rows 0 and 3 are tested for bit 2. An empty set meets nothing, so a body without solid colliders
// passes by other objects.
bool LayersMeet(const std::uint32_t* matrix, std::uint32_t a, std::uint32_t b) {
    for (int layer = 0; a; ++layer, a >>= 1) {
        if ((a & 1u) && (matrix[layer] & b)) return true;
    }
    return false;
}
}  // namespace

bool World::Collides(const btCollisionObject* a, const btCollisionObject* b) const {
    const Owner ownerA = OwnerOf(a);
    const Owner ownerB = OwnerOf(b);
    // An object that belongs to neither a collider nor a body of this code collides with nothing.
    if (!ownerA.collider && !ownerA.body) return false;
    if (!ownerB.collider && !ownerB.body) return false;
    // The colliders of one body do not react to each other.
    if (ownerA.body && ownerA.body == ownerB.body) return false;
    // Two static objects never meet, triggers included.
    if (!ownerA.body && !ownerB.body) return false;
    const bool triggerA = ownerA.collider && ownerA.collider->trigger;
    const bool triggerB = ownerB.collider && ownerB.collider->trigger;
    // Solids need at least one dynamic side, since two kinematic bodies cannot push each other. A
    // trigger also notices kinematic bodies, so it skips this test.
    if (!triggerA && !triggerB) {
        const bool dynamicA = ownerA.body && !ownerA.body->kinematic;
        const bool dynamicB = ownerB.body && !ownerB.body->kinematic;
        if (!dynamicA && !dynamicB) return false;
    }
    // A body answers with the union of its colliders' layers, so this can say yes for a pair whose
    // children do not meet. OnChildPair and CollectContacts ask again with the exact colliders.
    const std::uint32_t layersA =
        ownerA.collider ? (1u << ownerA.collider->layer) : ownerA.body->layers;
    const std::uint32_t layersB =
        ownerB.collider ? (1u << ownerB.collider->layer) : ownerB.body->layers;
    return LayersMeet(layerMatrix_, layersA, layersB);
}

// The same rules for two known colliders, each with a single layer, so one bit of the matrix
// decides.
bool World::Collides(const ColliderRecord& a, const ColliderRecord& b) const {
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (!a.trigger && !b.trigger) {
        const bool dynamicA = a.body && !a.body->kinematic;
        const bool dynamicB = b.body && !b.body->kinematic;
        if (!dynamicA && !dynamicB) return false;
    }
    return (layerMatrix_[a.layer] & (1u << b.layer)) != 0;
}

// Finds the collider behind one side of a contact. The slot tag is the only clue to which child of
// a compound was hit.
ColliderRecord* World::Resolve(const btCollisionObject* object, int slot) const {
    const Owner owner = OwnerOf(object);
    if (slot > 0 && static_cast<std::size_t>(slot) <= slots_.size()) {
        ColliderRecord* tagged = slots_[slot - 1];
        // A slot may have been emptied or passed to another collider since the point was made, so
        // the tag counts only if that collider still belongs to this object.
        if (tagged && (tagged->object.get() == object ||
                       (tagged->body && tagged->body->body.get() == object))) {
            return tagged;
        }
    }
    if (owner.collider) return owner.collider;
    // An untagged point on a body, such as one added by a continuous sweep, is credited to the
    // body's first solid collider.
    if (owner.body && !owner.body->solids.empty()) return owner.body->solids.front();
    return nullptr;
}

// ---- attachment and shapes ----

BodyRecord* World::FindBodyFor(const Collider& collider) const {
    // Starts at the collider's own object and climbs toward the root, so the nearest body wins. A
    // Rigidbody not added to a world has no record and is passed over.
    for (const SceneObject* at = &collider.object(); at; at = at->parent()) {
        for (Rigidbody* rigidbody : at->GetComponents<Rigidbody>()) {
            if (rigidbody->record_) return rigidbody->record_;
        }
    }
    return nullptr;
}

// Makes the Bullet shape with the scale worked into its dimensions, as Bullet's poses carry none.
// Returns false, leaving the shape null, when a mesh gives nothing to build.
bool World::BuildShape(ColliderRecord& record, const Vector3& scale) {
    Collider& collider = *record.collider;
    const ColliderShape desc = collider.shape();
    // Boxes, spheres and capsules look the same mirrored, so the sign of the scale is dropped.
    // Meshes use the signed scale further down.
    const Vector3 s = glm::abs(scale);
    // The shape goes before the mesh, because a triangle mesh shape points into the mesh's data.
    record.shape.reset();
    record.mesh.reset();
    // Noted before building, so that SyncColliders compares against what was last tried even if it
    // fails.
    record.built = desc;
    record.builtScale = scale;
    record.vertexCount = desc.vertices ? desc.vertices->size() : 0;
    record.indexCount = desc.indices ? desc.indices->size() : 0;
    switch (desc.kind) {
        case ColliderShape::Kind::Box: {
            // A size of (2, 0, 4) at scale 1 gives half extents of (1, 0.0001, 2).
            const Vector3 half = glm::max(glm::abs(desc.size * s) * 0.5f, Vector3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet's usual margin is 0.04, which would swallow a thin box. With a smallest half
            // extent of 0.05 the margin becomes 0.01.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            record.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere stays a sphere under uneven scale and takes the largest factor: radius 0.5
            // at scale (1, 3, 2) becomes 1.5.
            const float r = std::abs(desc.radius) * std::max({s.x, s.y, s.z});
            record.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
            break;
        }
        case ColliderShape::Kind::Capsule: {
            if (desc.direction < 0 || desc.direction > 2) {
                Log::Error("CapsuleCollider on '" + PathOf(collider) +
                           "': direction must be 0, 1 or 2, not " + std::to_string(desc.direction) +
                           "; using the nearest");
            }
            const int axis = std::clamp(desc.direction, 0, 2);
            // The two axes across the capsule: for direction 1 these are z and x, and the larger
            // scale sets the radius.
            const float radial = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::abs(desc.radius) * radial, kMinExtent);
            // The height includes the round ends, while Bullet wants the distance between their
            // centres. Height 2 with radius 0.5 gives 1. A height below the diameter gives 0,
            // which is a sphere.
            const float length = std::max(std::abs(desc.height) * s[axis] - 2.0f * r, 0.0f);
            if (axis == 0) {
                record.shape = std::make_unique<btCapsuleShapeX>(r, length);
            } else if (axis == 1) {
                record.shape = std::make_unique<btCapsuleShape>(r, length);
            } else {
                record.shape = std::make_unique<btCapsuleShapeZ>(r, length);
            }
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const std::vector<Vector3>& vertices = *desc.vertices;
            if (vertices.empty()) {
                Log::Error("MeshCollider on '" + PathOf(collider) + "': the mesh has no vertices");
                return false;
            }
            // Read from the component, because the record's own kinematic flag may not have caught
            // up yet. The answer is stored so that a later switch is noticed and the mesh rebuilt
            // in its other form.
            const bool dynamicHost = record.body && !record.body->rigidbody->isKinematic;
            record.builtForDynamic = dynamicHost;
            if (desc.convex || dynamicHost) {
                if (!desc.convex) {
                    Log::Warning("MeshCollider on '" + PathOf(collider) +
                                 "': a dynamic Rigidbody cannot carry a concave mesh; using its "
                                 "convex hull");
                }
                auto hull = std::make_unique<btConvexHullShape>();
                // The false puts off recomputing the bounds for each point; the call after the
                // loop does it once.
                for (const Vector3& v : vertices) hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                record.shape = std::move(hull);
                break;
            }
            const std::vector<int>& indices = *desc.indices;
            if (indices.size() % 3 != 0) {
                Log::Error("MeshCollider on '" + PathOf(collider) +
                           "': " + std::to_string(indices.size()) +
                           " indices are not whole triangles; the last ones are left out");
            }
            auto mesh = std::make_unique<btTriangleMesh>();
            const int count = static_cast<int>(vertices.size());
            // The bound drops an incomplete triangle at the end: with 7 indices, i takes the
            // values 0 and 3.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
                // Such a triangle would read past the vertices, so it is left out while the rest
                // of the mesh is kept.
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) {
                    Log::Error("MeshCollider on '" + PathOf(collider) + "': triangle " +
                               std::to_string(i / 3) + " names a vertex outside 0-" +
                               std::to_string(count - 1));
                    continue;
                }
                mesh->addTriangle(ToBt(vertices[i0] * scale), ToBt(vertices[i1] * scale),
                                  ToBt(vertices[i2] * scale));
            }
            if (mesh->getNumTriangles() == 0) {
                Log::Error("MeshCollider on '" + PathOf(collider) + "': the mesh has no triangles");
                return false;
            }
            // The two flags ask for compressed bounds and for the search tree to be built now. The
            // shape does not copy the triangles, so the record has to keep the mesh for as long as
            // the shape.
            record.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
            record.mesh = std::move(mesh);
            break;
        }
    }
    // The contact callbacks and ray casts find the collider through this pointer. It holds because
    // each record sits in its own allocation and does not move when the list grows.
    record.shape->setUserPointer(&record);
    return true;
}

// Where the shape sits, in one of three frames. Without a body it is the pose in the world; on the
// body's own object it is just the centre offset; on a child object it is the pose relative to the
// body. A child at x = 12 under a body at x = 10, both unrotated, gives 2.
btTransform World::LocalPose(const ColliderRecord& record, const Vector3& scale) const {
    const Transform& own = record.collider->transform();
    const btTransform centre(btQuaternion::getIdentity(), ToBt(record.built.center * scale));
    if (!record.body) return Pose(own.position(), own.rotation()) * centre;
    const Transform& host = record.body->rigidbody->transform();
    if (&own == &host) return centre;
    return Pose(host.position(), host.rotation()).inverse() * Pose(own.position(), own.rotation()) *
           centre;
}

// Places a collider on a body or, given null, as a static object. A solid on a body only joins the
// body's list; triggers and static colliders get a Bullet object of their own.
void World::Attach(ColliderRecord& record, BodyRecord* body) {
    Collider& collider = *record.collider;
    record.body = body;
    // Set before the shape is built, so a collider whose mesh is unusable still counts as placed
    // and SyncTopology passes over it.
    record.placed = true;
    record.trigger = collider.isTrigger;
    record.material = collider.material;
    record.layer = collider.object().layer();
    const bool hostDynamic = body && !body->rigidbody->isKinematic;
    const bool concave = record.built.kind == ColliderShape::Kind::Mesh && !record.built.convex;
    // A shape survives a move to another body. The exception is a concave mesh going between a
    // dynamic host, where it is a hull, and any other, where it is triangles.
    if (!record.shape || (concave && hostDynamic != record.builtForDynamic)) {
        if (!BuildShape(record, collider.transform().lossyScale())) return;
    }
    record.local = LocalPose(record, record.builtScale);
    if (body && !record.trigger) {
        body->solids.push_back(&record);
        // The rebuild waits until the colliders have been gone through, so a body that gains
        // several is rebuilt once.
        body->shapeDirty = true;
        topologyDirty_ = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.get());
    object->setUserPointer(&record);
    object->setUserIndex(static_cast<int>(OwnerKind::Collider));
    // Bullet calls OnContactAdded only if one of the two objects carries this flag.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Contacts with a trigger are still found and can be reported, but they push nothing.
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A carried trigger is moved by hand in each sub-step, which is what kinematic stands for in
    // Bullet.
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    object->setFriction(record.material.friction);
    object->setRestitution(record.material.bounciness);
    if (body) {
        body->triggers.push_back(&record);
        // If the trigger slept, updateAabbs would pass it over and its bounds would be left
        // behind.
        object->forceActivationState(DISABLE_DEACTIVATION);
        // Bullet's pose is preferred where the body exists, as that is what the trigger follows
        // during the step.
        const btTransform host = body->body ? body->body->getWorldTransform()
                                            : Pose(body->rigidbody->transform().position(),
                                                   body->rigidbody->transform().rotation());
        object->setWorldTransform(host * record.local);
    } else {
        // Static objects sleep: their bounds change only when they move.
        object->forceActivationState(ISLAND_SLEEPING);
        object->setWorldTransform(record.local);
        // SyncColliders compares against these to tell whether the static collider has moved.
        record.lastPosition = collider.transform().position();
        record.lastRotation = collider.transform().rotation();
        record.lastStamp = collider.transform().worldStamp();
    }
    // The filter groups are left at their defaults, since LayerFilter takes the decision in their
    // place.
    dynamics_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
    record.object = std::move(object);
}

// Undoes Attach but keeps the shape, which the next Attach can use again. A second call does
// nothing.
void World::Detach(ColliderRecord& record) {
    if (!record.placed) return;
    if (record.object) {
        // Out of the world first, because Bullet holds a raw pointer to the object.
        dynamics_->removeCollisionObject(record.object.get());
        record.object.reset();
    }
    if (BodyRecord* body = record.body) {
        std::erase(body->triggers, &record);
        // The body must not keep a shape that is about to go.
        if (std::erase(body->solids, &record) > 0) RebuildBody(*body);
    }
    record.body = nullptr;
    record.placed = false;
}

void World::ForgetPairs(const ColliderRecord& record) {
    std::erase_if(pairs_, [&record](const auto& entry) {
        return entry.second.a == &record || entry.second.b == &record;
    });
}

// Makes an empty, massless body at the transform's pose. btRigidBody needs some shape from the
// start, so it gets an empty compound. RebuildBody supplies the real shape and mass before the
// body enters the world.
void World::CreateBody(BodyRecord& record) {
    const Transform& t = record.rigidbody->transform();
    record.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record.compound.get());
    record.body = std::make_unique<btRigidBody>(info);
    record.body->setUserPointer(&record);
    record.body->setUserIndex(static_cast<int>(OwnerKind::Body));
    const btTransform pose = Pose(t.position(), t.rotation());
    record.body->setWorldTransform(pose);
    // Without this the interpolation pose would stay at the origin, and Bullet would read the
    // difference as a leap at great speed.
    record.body->setInterpolationWorldTransform(pose);
    // The last pose on which transform and Bullet agreed. SyncBodies takes any difference from it
    // as a move made by a script.
    record.writtenPosition = t.position();
    record.writtenRotation = t.rotation();
    record.shapeDirty = true;
}

// The diagonal of the inertia tensor about the body's origin, in the form setMassProps takes.
btVector3 World::Inertia(const BodyRecord& record, float mass) const {
    btVector3 inertia(0, 0, 0);
    // RebuildBody leaves the compound empty when the body uses a lone shape, and Bullet can answer
    // for that directly.
    if (!record.compound) {
        record.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        return inertia;
    }
    const int count = record.compound->getNumChildShapes();
    // A solid sphere of radius 1 has 2/5 of its mass about each axis, so a body without colliders
    // can still turn.
    if (count == 0) return btVector3(0.4f, 0.4f, 0.4f) * mass;
    // Mass shared by bounding volume; each child's tensor moved to the body's origin.
    std::vector<float> volumes(count);
    float total = 0.0f;
    for (int i = 0; i < count; ++i) {
        btVector3 min, max;
        record.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 extent = max - min;
        // The floor keeps flat shapes from bringing the total to 0, by which the mass is divided
        // below.
        volumes[i] = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
        total += volumes[i];
    }
    for (int i = 0; i < count; ++i) {
        // A mass of 6 over volumes 1 and 2 is split into 2 and 4.
        const float share = mass * volumes[i] / total;
        btVector3 local(0, 0, 0);
        record.compound->getChildShape(i)->calculateLocalInertia(share, local);
        const btTransform& frame = record.compound->getChildTransform(i);
        const btMatrix3x3& r = frame.getBasis();
        const btVector3& d = frame.getOrigin();
        for (int k = 0; k < 3; ++k) {
            float value = 0.0f;
            // Turns the child's own diagonal tensor into the body's axes. The terms off the
            // diagonal are dropped.
            for (int j = 0; j < 3; ++j) value += r[k][j] * r[k][j] * local[j];
            // The parallel axis rule. A share of 2 at (3, 0, 0) adds nothing about x and 2 * 9 =
            // 18 about y and z.
            inertia[k] += value + share * (d.length2() - d[k] * d[k]);
        }
    }
    return inertia;
}

// Compares the component's fields with the copies that ApplyBodySettings took. A setting added
// there needs a line here, or a change to it goes unnoticed until the body is next rebuilt.
bool World::SettingsChanged(const BodyRecord& record) const {
    const Rigidbody& rb = *record.rigidbody;
    return rb.mass != record.mass || rb.drag != record.drag ||
           rb.angularDrag != record.angularDrag || rb.isKinematic != record.kinematic ||
           rb.useGravity != record.gravity || rb.collisionDetection != record.detection ||
           rb.constraints != record.constraints;
}

// Callers take the body out of Bullet's world first and put it back after, because Bullet sorts
// bodies into moving and static when they are added. The shape must be set already, as the inertia
// and sweep radius come from it.
void World::ApplyBodySettings(BodyRecord& record) {
    const Rigidbody& rb = *record.rigidbody;
    btRigidBody& body = *record.body;
    // Warns when the bad value is new, so a later rebuild with the same mass does not repeat the
    // message.
    if (!(rb.mass > 0.0f) && rb.mass != record.mass) {
        Log::Warning("Rigidbody on '" + PathOf(rb) + "': mass must be above 0, not " +
                     std::to_string(rb.mass));
    }
    record.mass = rb.mass;
    record.drag = rb.drag;
    record.angularDrag = rb.angularDrag;
    record.kinematic = rb.isKinematic;
    record.gravity = rb.useGravity;
    record.detection = rb.collisionDetection;
    record.constraints = rb.constraints;

    // Bullet takes a mass of 0 to mean immovable, so a dynamic body must keep a little.
    const float mass = std::max(rb.mass, 1e-7f);
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (record.kinematic) {
        // Setting a mass of 0 also marks the body static inside Bullet. The flags written next
        // undo that, which is why they come second; a static body would be missing from the list
        // that DynamicsWorld walks.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags =
            (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body stays awake so that its sweeps and its contacts are always handled.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        body.setCollisionFlags(flags);
        body.setMassProps(mass, Inertia(record, mass));
        // Balls have no gyroscopic torque and flippers turn about one fixed axis: skip it.
        body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        // Changed settings wake the body and restart its sleep clock, so it reacts to them even if
        // it was at rest.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.updateInertiaTensor();
    // Bullet's damping is the share of speed lost in one second, applied as (1 - damping) to the
    // power of the time step. This form makes that exp(-drag * time): a drag of 1 gives about
    // 0.632. No drag gives exactly 0, which DynamicsWorld tests for to skip the work.
    body.setDamping(1.0f - std::exp(-std::max(rb.drag, 0.0f)),
                    1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)));
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns the acceleration into a force with the body's mass, so this has to follow
        // setMassProps.
        body.setGravity(ToBt(gravity_));
    } else {
        // The flag is needed as well as the zero below, or Bullet would give the body the world's
        // gravity when it is added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const int c = rb.constraints;
    // A factor of 0 cancels motion along a frozen axis and 1 leaves it free.
    body.setLinearFactor(btVector3(c & kFreezePositionX ? 0.0f : 1.0f,
                                   c & kFreezePositionY ? 0.0f : 1.0f,
                                   c & kFreezePositionZ ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0.0f : 1.0f,
                                    c & kFreezeRotationY ? 0.0f : 1.0f,
                                    c & kFreezeRotationZ ? 0.0f : 1.0f));
    // Continuous bodies sweep once they move a quarter of their inner radius in a sub-step;
    // discrete ones only when they move further than that radius, where they could tunnel.
    const float r = record.innerRadius;
    if (r > 0.0f) {
        const bool continuous = rb.collisionDetection == CollisionDetectionMode::Continuous;
        // With an inner radius of 0.5, a continuous body sweeps after moving 0.125 in a sub-step
        // and a discrete one after 0.5.
        body.setCcdMotionThreshold(continuous ? 0.25f * r : r);
        // Slightly smaller than the body, so the swept sphere stays within its surface: 0.45 for a
        // radius of 0.5.
        body.setCcdSweptSphereRadius(0.9f * r);
    } else {
        // A threshold of 0 switches sweeping off; with no inner radius there is nothing to sweep.
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    // In units and radians per second. Below both, Bullet's sleep clock starts to run.
    body.setSleepingThresholds(0.1f, 0.1f);
}

// inWorld guards this and AddBodyToWorld, so either may be called without knowing the body's
// state.
void World::RemoveBodyFromWorld(BodyRecord& record) {
    if (!record.inWorld) return;
    dynamics_->removeRigidBody(record.body.get());
    record.inWorld = false;
}

void World::AddBodyToWorld(BodyRecord& record) {
    if (record.inWorld) return;
    dynamics_->addRigidBody(record.body.get(), btBroadphaseProxy::DefaultFilter,
                            btBroadphaseProxy::AllFilter);
    record.inWorld = true;
}

// Gathers the body's solid colliders into one shape, then applies settings and puts the body back
// into the world. SyncTopology, SyncBodies and Detach all come through here.
void World::RebuildBody(BodyRecord& record) {
    if (!record.body) return;
    // Bullet keeps contacts and bounds for the old shape, and taking the body out discards them.
    RemoveBodyFromWorld(record);
    // The body still points to the old compound until a new shape is set, so it is held until the
    // function returns.
    std::unique_ptr<btCompoundShape> previous = std::move(record.compound);
    std::vector<ColliderRecord*> usable;
    record.layers = 0;
    record.innerRadius = 0.0f;
    for (ColliderRecord* solid : record.solids) {
        if (!solid->shape) continue;
        usable.push_back(solid);
        record.layers |= 1u << solid->layer;
        const float r = InnerRadius(*solid);
        // The smallest part decides, since it is the one that would pass through a wall first.
        // Zero stands for "none yet".
        record.innerRadius = record.innerRadius > 0.0f ? std::min(record.innerRadius, r) : r;
    }
    // A lone convex shape at the body's origin is used as is: Bullet sweeps (CCD) only convex
    // bodies.
    if (usable.size() == 1 && usable[0]->shape->isConvex() && IsIdentity(usable[0]->local)) {
        // The compound stays null in this case, and Inertia and SyncColliders recognise a lone
        // shape by that.
        record.body->setCollisionShape(usable[0]->shape.get());
    } else {
        // The true asks for a search tree over the children. With no usable colliders the compound
        // is simply empty.
        record.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(usable.size()));
        for (ColliderRecord* solid : usable) {
            record.compound->addChildShape(solid->local, solid->shape.get());
        }
        record.body->setCollisionShape(record.compound.get());
    }
    record.shapeDirty = false;
    // Follows the shape and inner radius, because mass distribution and sweep settings depend on
    // them.
    ApplyBodySettings(record);
    AddBodyToWorld(record);
}

// ---- the step ----

void World::SyncTopology() {
    // Adding a collider or body, removing a body and attaching a solid set the flag; without it
    // this costs nothing per step or ray cast.
    if (!topologyDirty_) return;
    // Bodies come before colliders, as Attach places triggers by the body's pose.
    for (auto& body : bodies_) {
        if (!body->body) CreateBody(*body);
    }
    for (auto& owned : colliders_) {
        ColliderRecord& record = *owned;
        // A new or removed body may have changed which one is nearest, so the search is repeated
        // for each collider.
        BodyRecord* wanted = FindBodyFor(*record.collider);
        if (record.placed && record.body == wanted) continue;
        Detach(record);
        Attach(record, wanted);
    }
    // After the loop above, so each body is rebuilt with its full set of colliders.
    for (auto& body : bodies_) {
        if (body->shapeDirty) RebuildBody(*body);
    }
    // Cleared last, because Attach raises the flag again while this runs.
    topologyDirty_ = false;
}

// Carries changes made to colliders since the last step into Bullet. Most frames change little, so
// cheap comparisons come first and work is done only on a difference.
void World::SyncColliders() {
    for (auto& owned : colliders_) {
        ColliderRecord& record = *owned;
        if (!record.placed) continue;
        Collider& collider = *record.collider;
        const Transform& t = collider.transform();
        const std::uint64_t stamp = t.worldStamp();
        // The transform's stamp shows whether the world pose needs reading at all; an unchanged
        // stamp spares working out the scale.
        const bool moved = stamp != record.lastStamp;
        record.lastStamp = stamp;
        const Vector3 scale = moved ? t.lossyScale() : record.builtScale;
        const ColliderShape desc = collider.shape();
        const std::size_t vertexCount = desc.vertices ? desc.vertices->size() : 0;
        const std::size_t indexCount = desc.indices ? desc.indices->size() : 0;
        const bool hostDynamic = record.body && !record.body->rigidbody->isKinematic;
        const bool concave = desc.kind == ColliderShape::Kind::Mesh && !desc.convex;
        // OnContactAdded mixes materials from the record, so it has to be current before the
        // sub-steps.
        record.material = collider.material;
        const int layer = collider.object().layer();
        // The body holds a union of its colliders' layers, which can be corrected only by
        // gathering them again. For a static collider the record's own layer is enough.
        if (layer != record.layer) {
            record.layer = layer;
            if (record.body) record.body->shapeDirty = true;
        }
        if (!SameShape(desc, record.built) || scale != record.builtScale ||
            vertexCount != record.vertexCount || indexCount != record.indexCount ||
            collider.isTrigger != record.trigger ||
            (concave && hostDynamic != record.builtForDynamic)) {
            // Kept aside because Detach clears record.body.
            BodyRecord* body = record.body;
            Detach(record);
            // Attach reuses a shape that it finds, so the outdated one has to go first.
            record.shape.reset();
            Attach(record, body);
            continue;
        }
        if (!record.body) {
            if (!moved) continue;
            const Vector3 position = t.position();
            const Quaternion rotation = t.rotation();
            // The stamp can change while the world pose ends up the same; then Bullet need not
            // hear of it.
            if (position == record.lastPosition && rotation == record.lastRotation) continue;
            record.lastPosition = position;
            record.lastRotation = rotation;
            record.local = LocalPose(record, scale);
            if (record.object) {
                record.object->setWorldTransform(record.local);
                // Static objects sleep and Bullet skips their bounds, so without this the collider
                // would be looked for in its old place.
                dynamics_->updateSingleAabb(record.object.get());
            }
        } else if (&collider.object() != &record.body->rigidbody->object()) {
            // Only a collider on a child object can shift against its body; one on the body's own
            // object moves along with it.
            const btTransform local = LocalPose(record, scale);
            if (local == record.local) continue;
            record.local = local;
            // BeforeSubStep places triggers from record.local, so storing it was enough.
            if (record.trigger) continue;
            BodyRecord& body = *record.body;
            // A lone shape is used directly only while it sits at the body's origin. Having moved,
            // it needs a compound, which the rebuild in SyncBodies makes.
            if (!body.compound) {
                body.shapeDirty = true;
                continue;
            }
            for (int i = 0; i < body.compound->getNumChildShapes(); ++i) {
                if (body.compound->getChildShape(i) == record.shape.get()) {
                    // Moves the child in place and updates the compound's bounds, which is cheaper
                    // than rebuilding the body.
                    body.compound->updateChildTransform(i, local, true);
                }
            }
        }
    }
}

// Brings settings and scripted poses into Bullet. A kinematic body is given a sweep to follow over
// the sub-steps, while a dynamic one is put at its new pose at once.
void World::SyncBodies() {
    for (auto& owned : bodies_) {
        BodyRecord& record = *owned;
        if (!record.body) continue;
        if (record.shapeDirty) {
            // A rebuild applies the settings too, hence the else below.
            RebuildBody(record);
        } else if (SettingsChanged(record)) {
            RemoveBodyFromWorld(record);
            ApplyBodySettings(record);
            AddBodyToWorld(record);
        }
        btRigidBody& body = *record.body;
        const Transform& t = record.rigidbody->transform();
        Vector3 position = t.position();
        Quaternion rotation = t.rotation();
        if (record.kinematic) {
            // A target set through the body takes the place of the transform's own position, and
            // likewise for the rotation.
            if (record.hasTargetPosition) position = record.targetPosition;
            if (record.hasTargetRotation) rotation = record.targetRotation;
            record.sweeping =
                position != record.writtenPosition || rotation != record.writtenRotation;
            if (record.sweeping) {
                // The sweep begins where Bullet has the body now, and BeforeSubStep moves it
                // toward the goal bit by bit.
                record.sweepFrom = body.getWorldTransform();
                record.sweepTo = Pose(position, rotation);
                record.writtenPosition = position;
                record.writtenRotation = rotation;
            }
        } else if (position != record.writtenPosition || rotation != record.writtenRotation) {
            const btTransform pose = Pose(position, rotation);
            // Both poses are set so that Bullet sees a teleport and not a fast move.
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            // A script that writes back the pose it keeps (as a walker holding its heading
            // does every step) differs from Bullet's only by rounding: that moves nothing,
            // so it wakes nothing.
            if (position != record.writtenPosition ||
                !SameUpToRounding(rotation, record.writtenRotation)) {
                body.activate(true);
            }
            // Stored even for a mere rounding difference, so the same pose is not taken for a new
            // one in the next step.
            record.writtenPosition = position;
            record.writtenRotation = rotation;
        }
    }
}

// Advances the world by fixedDelta. The four sync calls depend on their order: colliders need
// bodies, rebuilt bodies need current colliders, and joints need both bodies in place.
void World::Step(float fixedDelta) {
    if (!(fixedDelta > 0.0f)) return;
    SyncTopology();
    SyncColliders();
    SyncBodies();
    SyncJoints();
    // Rounds to whole sub-steps and then stretches them to fit. 0.02 s at 1 ms gives 20 sub-steps;
    // 0.0024 s gives 2 of 0.0012 s. There is always at least one.
    const int count = std::max(1, static_cast<int>(std::lround(fixedDelta / solverStep_)));
    const float dt = fixedDelta / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // CollectContacts uses this number to tell contacts of different sub-steps apart.
        subStep_ = i;
        // The fraction runs from 1/count to exactly 1, so a sweep ends on its goal in the last
        // sub-step.
        BeforeSubStep(dt, static_cast<float>(i + 1) / static_cast<float>(count));
        // With 0 as the limit, Bullet takes a single step of exactly dt and keeps no time over for
        // later calls.
        dynamics_->stepSimulation(dt, 0);
    }
    // Poses are written before the events go out, so callbacks find the transforms where the
    // bodies ended up.
    AfterStep();
    DispatchEvents();
}

// Runs before each sub-step: moves what Bullet does not move itself and renews forces, which
// Bullet forgets after every stepSimulation call.
void World::BeforeSubStep(float dt, float fraction) {
    for (auto& owned : bodies_) {
        BodyRecord& record = *owned;
        if (!record.inWorld) continue;
        btRigidBody& body = *record.body;
        if (record.kinematic) {
            if (record.sweeping) {
                btTransform pose;
                pose.setOrigin(
                    record.sweepFrom.getOrigin().lerp(record.sweepTo.getOrigin(), fraction));
                pose.setRotation(
                    record.sweepFrom.getRotation().slerp(record.sweepTo.getRotation(), fraction));
                // Bullet compares this with the previous pose to get the body's speed, so what it
                // touches is pushed at the right rate.
                body.setWorldTransform(pose);
            }
        } else {
            // A force set once by a script is applied again in each sub-step and so acts for the
            // whole Step.
            if (!record.force.isZero()) body.applyCentralForce(record.force);
            if (!record.torque.isZero()) body.applyTorque(record.torque);
            if (!record.angularAcceleration.isZero()) {
                // An acceleration skips the inertia: 100 rad/s² over a 1 ms sub-step adds 0.1
                // rad/s. The angular factor keeps frozen axes still.
                body.setAngularVelocity(body.getAngularVelocity() +
                                        record.angularAcceleration * body.getAngularFactor() * dt);
            }
        }
        // Taken before the solve, so a collision reports the speed of approach and not the speed
        // after the bounce.
        record.previousVelocity = body.getLinearVelocity();
        // Triggers have Bullet objects of their own, which would otherwise stay where they were.
        for (ColliderRecord* trigger : record.triggers) {
            if (trigger->object)
                trigger->object->setWorldTransform(body.getWorldTransform() * trigger->local);
        }
    }
    for (auto& joint : joints_) {
        if (joint->built) ApplyJoint(*joint, dt);
    }
}

// Called after each sub-step to fold Bullet's contact points into one state per pair of colliders.
// Since every sub-step is seen, a touch that begins and ends within one Step is still reported.
void World::CollectContacts() {
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ColliderRecord* c0 = Resolve(object0, point.m_partId0);
            ColliderRecord* c1 = Resolve(object1, point.m_partId1);
            // Drops points with an unknown side and those where both sides resolve to one
            // collider.
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // A solid contact counts once it is close, or when it was solved as an impact
            // before its gap closed.
            if (point.getDistance() > (trigger ? 0.0f : kContactOffset) &&
                (trigger || !(point.m_contactPointFlags & kImpactFlag)))
                continue;
            // Asked again with the exact colliders, because the filter for whole bodies goes by
            // their combined layers.
            if (!Collides(*c0, *c1)) continue;
            // Bullet may list the two in either order. Sorting by id gives a pair the same key and
            // the same a and b every time.
            const bool swap = c0->id > c1->id;
            ColliderRecord* a = swap ? c1 : c0;
            ColliderRecord* b = swap ? c0 : c1;
            // Ids 3 and 7 give the key 0x0000000300000007.
            const std::uint64_t key = (static_cast<std::uint64_t>(a->id) << 32) | b->id;
            auto [entry, added] = pairs_.try_emplace(key);
            PairState& pair = entry->second;
            if (added) {
                pair.a = a;
                pair.b = b;
                pair.trigger = trigger;
            }
            // The first touch within the Step fixes the relative velocity; later sub-steps would
            // show speeds already changed by the hit.
            if (!pair.touchedThisStep) {
                pair.touchedThisStep = true;
                const btVector3 va = a->body ? a->body->previousVelocity : btVector3(0, 0, 0);
                const btVector3 vb = b->body ? b->body->previousVelocity : btVector3(0, 0, 0);
                // Velocity of b as seen from a. DispatchEvents turns the sign for b's side.
                pair.relativeVelocity = FromBt(vb - va);
            }
            // Triggers report that they touch, but no points.
            if (trigger) continue;
            // Points of an earlier sub-step are thrown away, so what gets reported comes from the
            // last sub-step in which the two touched.
            if (pair.contactSubStep != subStep_) {
                pair.contacts.clear();
                pair.contactSubStep = subStep_;
            }
            // Bullet's normal points from body 1 toward body 0.
            const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            // With the flip above, the normal points toward a whichever way Bullet ordered the
            // two. The point lies midway between the surfaces, and the separation is negative
            // where they overlap.
            ContactPoint contact;
            contact.point = FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
            contact.normal = FromBt(normal);
            contact.separation = point.getDistance();
            pair.contacts.push_back(contact);
        }
    }
}

// Ends the Step: forces are spent and Bullet's poses go to the transforms.
void World::AfterStep() {
    for (auto& owned : bodies_) {
        BodyRecord& record = *owned;
        // Forces last for one Step, and are dropped even for a body that is not in the world.
        record.force.setZero();
        record.torque.setZero();
        record.angularAcceleration.setZero();
        if (!record.inWorld) continue;
        Transform& t = record.rigidbody->transform();
        if (!record.kinematic) {
            // A sleeping body has not moved, so its transform is left alone.
            if (!record.body->isActive()) continue;
            const btTransform& pose = record.body->getWorldTransform();
            t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            // Read back from the transform, whose way of storing the pose may round it. Storing
            // Bullet's value instead could make the next SyncBodies see a move that nobody made.
            record.writtenPosition = t.position();
            record.writtenRotation = t.rotation();
        } else if (record.sweeping) {
            // If a script moved the transform itself, it already holds the goal. It has to be
            // written only when the goal came from a target.
            if (record.hasTargetPosition || record.hasTargetRotation) {
                t.SetPositionAndRotation(record.writtenPosition, record.writtenRotation);
                record.writtenPosition = t.position();
                record.writtenRotation = t.rotation();
            }
            // The goal is reached; SyncBodies starts a new sweep if the pose changes again.
            record.sweeping = false;
        }
        record.hasTargetPosition = false;
        record.hasTargetRotation = false;
    }
}

namespace {
enum class Hook { Enter, Stay, Exit };

// Goes by index and asks for the count each round, because a callback may add components. The
// active state is checked again too, so a callback that switches the object off ends the delivery.
void DeliverCollision(SceneObject& object, Hook hook, const Collision& collision) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (!object.activeInHierarchy()) return;
        Component& component = object.component(i);
        if (!component.enabled()) continue;
        if (hook == Hook::Enter) component.OnCollisionEnter(collision);
        if (hook == Hook::Stay) component.OnCollisionStay(collision);
        if (hook == Hook::Exit) component.OnCollisionExit(collision);
    }
}

// The same delivery rules as for collisions, with the other collider as the only argument.
void DeliverTrigger(SceneObject& object, Hook hook, Collider& other) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (!object.activeInHierarchy()) return;
        Component& component = object.component(i);
        if (!component.enabled()) continue;
        if (hook == Hook::Enter) component.OnTriggerEnter(other);
        if (hook == Hook::Stay) component.OnTriggerStay(other);
        if (hook == Hook::Exit) component.OnTriggerExit(other);
    }
}
}  // namespace

// Works in two passes: first the pairs are turned into a list of events, then the callbacks run. A
// callback may remove a collider, which erases pairs, so pairs_ cannot be walked while they run.
void World::DispatchEvents() {
    // The count is reset but the events are kept, so their contact lists are reused and do not
    // allocate again.
    eventCount_ = 0;
    for (auto entry = pairs_.begin(); entry != pairs_.end();) {
        PairState& pair = entry->second;
        if (!pair.touchedThisStep && !pair.touching) {
            entry = pairs_.erase(entry);
            continue;
        }
        if (eventCount_ == events_.size()) events_.emplace_back();
        Event& event = events_[eventCount_++];
        // Touched now but not before is Enter, touched both times is Stay, and touched before but
        // not now is Exit.
        event.kind = !pair.touchedThisStep ? Event::Exit
                     : pair.touching       ? Event::Stay
                                           : Event::Enter;
        event.trigger = pair.trigger;
        event.key = entry->first;
        // Held as references that are looked up again in the second pass, where a collider that is
        // gone shows up as null.
        event.a = Ref<Collider>(pair.a->collider);
        event.b = Ref<Collider>(pair.b->collider);
        event.bodyA = Ref<Rigidbody>(pair.a->body ? pair.a->body->rigidbody : nullptr);
        event.bodyB = Ref<Rigidbody>(pair.b->body ? pair.b->body->rigidbody : nullptr);
        if (event.kind == Event::Exit) {
            event.contacts.clear();
        } else {
            event.contacts.assign(pair.contacts.begin(), pair.contacts.end());
        }
        event.relativeVelocity = pair.relativeVelocity;
        // This Step's answer becomes the "before" of the next, and the marks used by
        // CollectContacts are reset.
        pair.touching = pair.touchedThisStep;
        pair.touchedThisStep = false;
        pair.contactSubStep = -1;
        if (pair.touching) {
            ++entry;
        } else {
            // An ended pair is forgotten; should the two touch again, that is a new Enter.
            entry = pairs_.erase(entry);
        }
    }
    // Sorted by collider ids, so callbacks come in the same order from run to run. Entries past
    // eventCount_ are left over from earlier steps and stay out of it.
    std::sort(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(eventCount_),
              [](const Event& x, const Event& y) { return x.key < y.key; });

    for (std::size_t i = 0; i < eventCount_; ++i) {
        Event& event = events_[i];
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        // An earlier callback in this loop may have destroyed one of the two.
        if (!a || !b) continue;
        const Hook hook = event.kind == Event::Enter  ? Hook::Enter
                          : event.kind == Event::Stay ? Hook::Stay
                                                      : Hook::Exit;
        Rigidbody* bodyA = event.bodyA.get();
        Rigidbody* bodyB = event.bodyB.get();
        // The body's object hears of the touch too, but only if the collider sits on another
        // object; otherwise it would be told twice.
        SceneObject* hostA = bodyA && &bodyA->object() != &a->object() ? &bodyA->object() : nullptr;
        SceneObject* hostB = bodyB && &bodyB->object() != &b->object() ? &bodyB->object() : nullptr;
        if (event.trigger) {
            DeliverTrigger(a->object(), hook, *b);
            if (hostA) DeliverTrigger(*hostA, hook, *b);
            DeliverTrigger(b->object(), hook, *a);
            if (hostB) DeliverTrigger(*hostB, hook, *a);
            continue;
        }
        // The collision is described from the receiver's view: a is told about b here, and b about
        // a below.
        scratch_.collider = b;
        scratch_.rigidbody = bodyB;
        scratch_.contacts.assign(event.contacts.begin(), event.contacts.end());
        scratch_.relativeVelocity = event.relativeVelocity;
        DeliverCollision(a->object(), hook, scratch_);
        if (hostA) DeliverCollision(*hostA, hook, scratch_);
        scratch_.collider = a;
        scratch_.rigidbody = bodyA;
        scratch_.contacts.assign(event.contacts.begin(), event.contacts.end());
        // Normals point toward the receiver, so they are turned round for b, as is the relative
        // velocity.
        for (ContactPoint& contact : scratch_.contacts) contact.normal = -contact.normal;
        scratch_.relativeVelocity = -event.relativeVelocity;
        DeliverCollision(b->object(), hook, scratch_);
        if (hostB) DeliverCollision(*hostB, hook, scratch_);
    }
}

// ---- joints ----

namespace {
// Bullet's hinge turns about the z axis of its frame, so the axis goes into the third column and
// two directions at right angles fill the others. The axis must have length 1 for the result to be
// a rotation.
btTransform HingeFrame(const btVector3& pivot, const btVector3& axis) {
    btVector3 p, q;
    btPlaneSpace1(axis, p, q);
    btTransform frame;
    frame.setOrigin(pivot);
    frame.getBasis().setValue(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(),
                              axis.z());
    return frame;
}
}  // namespace

void World::SyncJoints() {
    for (auto& owned : joints_) {
        JointRecord& record = *owned;
        // The joint was pointed at another body, so it is taken down and built again in the same
        // pass.
        if (record.built && record.joint->connectedBody.get() != record.connectedWanted) {
            DropJoint(record);
        }
        // Tried at each Step until it succeeds, so a joint may be added before its bodies are.
        if (!record.built) BuildJoint(record);
    }
}

// Links the two bodies as they stand now, and that pose becomes the joint's rest. A hinge becomes
// a Bullet constraint, while a spring is only noted and worked by forces in ApplyJoint. If a body
// is missing, the record stays unbuilt.
void World::BuildJoint(JointRecord& record) {
    Joint& joint = *record.joint;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    if (!own) {
        // The attempt is repeated each Step, so the flag keeps the log to one message.
        if (!record.missingBodyReported) {
            Log::Error(joint.type().name() + " on '" + PathOf(joint) +
                       "' needs a Rigidbody on its object");
            record.missingBodyReported = true;
        }
        return;
    }
    // The component exists but its Bullet body does not yet; that is no error, and a later Step
    // tries again.
    if (!own->record_ || !own->record_->body) return;
    Rigidbody* connected = joint.connectedBody.get();
    BodyRecord* other = nullptr;
    if (connected) {
        if (!connected->record_ || !connected->record_->body) return;
        other = connected->record_;
        if (other == own->record_) {
            if (!record.missingBodyReported) {
                Log::Error(joint.type().name() + " on '" + PathOf(joint) +
                           "' connects its body to itself");
                record.missingBodyReported = true;
            }
            return;
        }
    }
    record.own = own->record_;
    record.connected = other;
    record.connectedWanted = connected;
    record.built = true;
    // With the joint built, a later loss of its body may be reported anew.
    record.missingBodyReported = false;
    btRigidBody& a = *record.own->body;
    // Bullet's body frame has no scale, so the anchor takes it on here.
    const btVector3 pivot = ToBt(joint.anchor * own->transform().lossyScale());

    record.hinge = dynamic_cast<HingeJoint*>(&joint);
    if (HingeJoint* hinge = record.hinge) {
        Vector3 axis = hinge->axis;
        if (glm::length(axis) < 1e-6f) {
            Log::Error("HingeJoint on '" + PathOf(joint) + "': the axis is zero; using x");
            axis = axis::kRight;
        }
        // HingeFrame and the angle calculation both count on length 1.
        record.axisLocal = ToBt(glm::normalize(axis));
        const btTransform frameA = HingeFrame(pivot, record.axisLocal);
        std::unique_ptr<btHingeConstraint> constraint;
        if (other) {
            // The same hinge frame seen from the other body: out to the world through a, then into
            // the other's space. Both frames coincide at the start, so the hinge begins at angle
            // 0.
            const btTransform frameB =
                other->body->getWorldTransform().inverse() * a.getWorldTransform() * frameA;
            constraint = std::make_unique<btHingeConstraint>(a, *other->body, frameA, frameB);
        } else {
            // Bullet's one-body constructor keeps frame A's basis unrotated on the world side,
            // so a body that starts turned would begin far from angle 0 and its limits would
            // fling it; anchor to the fixed body with the world frame stated instead.
            const btTransform frameB = a.getWorldTransform() * frameA;
            constraint = std::make_unique<btHingeConstraint>(a, btTypedConstraint::getFixedBody(),
                                                             frameA, frameB);
        }
        const Quaternion ownRotation = FromBt(a.getWorldTransform().getRotation());
        const Quaternion otherRotation =
            other ? FromBt(other->body->getWorldTransform().getRotation())
                  : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
        // The rotation between the bodies at rest, from which HingeAngle measures.
        record.restRelative = glm::inverse(otherRotation) * ownRotation;
        record.limitsOn = false;
        // A lower limit above the upper one means no limits to Bullet. With limitsOn false,
        // ApplyJoint sets the real ones in the first sub-step.
        record.appliedLimits = JointLimits{1.0f, -1.0f};
        // The true stops the two linked bodies from colliding with each other.
        dynamics_->addConstraint(constraint.get(), true);
        record.constraint = std::move(constraint);
    } else {
        record.anchorOwn = pivot;
        const btVector3 world = a.getWorldTransform() * pivot;
        // The other end starts at the same point in space, stored in the connected body's frame,
        // or as a fixed world point when there is none.
        record.anchorConnected = other ? other->body->getWorldTransform().inverse() * world : world;
        if (other) {
            // A spring has no constraint that would turn off collisions, so it is done here, on
            // both sides to match the two checks in needsCollision.
            a.setIgnoreCollisionCheck(other->body.get(), true);
            other->body->setIgnoreCollisionCheck(&a, true);
        }
    }
}

// Takes back what BuildJoint did and leaves the record ready to be built again. It reaches into
// both bodies, so it has to run while they exist.
void World::DropJoint(JointRecord& record) {
    if (!record.built) return;
    if (record.constraint) {
        dynamics_->removeConstraint(record.constraint.get());
        record.constraint.reset();
    } else if (record.own && record.connected) {
        record.own->body->setIgnoreCollisionCheck(record.connected->body.get(), false);
        record.connected->body->setIgnoreCollisionCheck(record.own->body.get(), false);
    }
    record.built = false;
    record.own = nullptr;
    record.connected = nullptr;
    record.connectedWanted = nullptr;
}

// Remove(Rigidbody) calls this first. The joints stay registered, and SyncJoints tries to build
// them again later.
void World::DropJointsOf(const BodyRecord& body) {
    for (auto& joint : joints_) {
        if (joint->own == &body || joint->connected == &body) DropJoint(*joint);
    }
}

// Degrees turned from the rest pose, in the range above -180 up to 180. A hinge that is not built
// reads 0.
float World::HingeAngle(const JointRecord& record) const {
    if (!record.built || !record.constraint) return 0.0f;
    const Quaternion own = FromBt(record.own->body->getWorldTransform().getRotation());
    const Quaternion other = record.connected
                                 ? FromBt(record.connected->body->getWorldTransform().getRotation())
                                 : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    // Takes the present relative rotation and removes the one at rest, leaving the turn about the
    // axis.
    const Quaternion delta = glm::inverse(record.restRelative) * (glm::inverse(other) * own);
    // The quaternion's vector part along the axis is the sine of half the angle, and w is the
    // cosine. A quarter turn gives 0.707 for both, so atan2 yields 45 degrees and doubling makes
    // 90.
    const float along = glm::dot(Vector3(delta.x, delta.y, delta.z), FromBt(record.axisLocal));
    float degrees = 2.0f * std::atan2(along, delta.w) * math::kRad2Deg;
    // Doubling can reach up to 360 either way: 200 becomes -160.
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

// Degrees per second about the hinge axis, relative to the connected body if there is one, with
// the same sign as the angle.
float World::HingeVelocity(const JointRecord& record) const {
    if (!record.built || !record.constraint) return 0.0f;
    const btRigidBody& a = *record.own->body;
    const btVector3 axis = a.getWorldTransform().getBasis() * record.axisLocal;
    btVector3 spin = a.getAngularVelocity();
    if (record.connected) spin -= record.connected->body->getAngularVelocity();
    return spin.dot(axis) * math::kRad2Deg;
}

// Called before each sub-step for built joints. A hinge passes its limits and motor to Bullet and
// adds its spring as a torque; a spring joint is nothing but the forces worked out here.
void World::ApplyJoint(JointRecord& record, float dt) {
    btRigidBody& a = *record.own->body;
    btRigidBody* b = record.connected ? record.connected->body.get() : nullptr;
    if (HingeJoint* hinge = record.hinge) {
        auto& constraint = static_cast<btHingeConstraint&>(*record.constraint);
        // Bullet is told of limits only when they change.
        if (hinge->useLimits != record.limitsOn ||
            (hinge->useLimits && !(hinge->limits == record.appliedLimits))) {
            record.limitsOn = hinge->useLimits;
            record.appliedLimits = hinge->limits;
            if (hinge->useLimits) {
                const float low = std::clamp(hinge->limits.min, -180.0f, 180.0f) * math::kDeg2Rad;
                const float high = std::clamp(hinge->limits.max, -180.0f, 180.0f) * math::kDeg2Rad;
                // Bullet measures this body against the other in the same sense as angle().
                constraint.setLimit(low, high);
            } else {
                constraint.setLimit(1.0f, -1.0f);
            }
        }
        const JointMotor& motor = hinge->motor();
        bool drive = hinge->useMotor();
        // A freely spinning motor drives up to its speed but does not brake. With a target of 100
        // and a speed of 150, the motor is off for this sub-step.
        if (drive && motor.freeSpin) {
            const float speed = HingeVelocity(record);
            drive = motor.targetVelocity >= 0.0f ? speed < motor.targetVelocity
                                                 : speed > motor.targetVelocity;
        }
        if (drive) {
            float target = motor.targetVelocity;
            float force = std::max(motor.force, 0.0f);
            if (hinge->useLimits) {
                const JointCoil& coil = hinge->coil;
                const JointLimits& limits = hinge->limits;
                const bool towardMax = target > 0.0f;
                if (coil.easeAngle > 0.0f) {
                    const float angle = HingeAngle(record);
                    const float left = towardMax ? limits.max - angle : angle - limits.min;
                    // Slows the motor as it nears the stop. With a maximum of 50, an angle of 45
                    // and an ease angle of 10, half the target remains. The floor of a tenth lets
                    // it still arrive.
                    target *= std::clamp(left / coil.easeAngle, 0.1f, 1.0f);
                }
                // The limit nearer to 0 counts as the rest stop. For limits 0 and 50 that is the
                // minimum, so a motor driving down is on its way back and gets only the return
                // share of its force.
                const bool restAtMax = std::abs(limits.max) <= std::abs(limits.min);
                if (towardMax == restAtMax) force *= std::max(coil.returnShare, 0.0f);
            }
            // Bullet wants the largest impulse for the sub-step, so the torque is multiplied by
            // dt.
            constraint.enableAngularMotor(true, target * math::kDeg2Rad, force * dt);
        } else {
            constraint.enableMotor(false);
        }
        // A motor held against a limit lets its body sleep until the motor changes or
        // something strikes the body; rewriting the same motor every frame wakes nothing.
        const bool motorChanged = !record.motorApplied || !(record.appliedMotor == motor);
        record.appliedMotor = motor;
        // Switched off, the motor counts as not applied, so switching it on again is a change and
        // wakes the body.
        record.motorApplied = hinge->useMotor();
        // Bullet does not solve a sleeping body's hinge, so a new command would have no effect
        // without this.
        if (hinge->useMotor() && motorChanged && !a.isActive()) a.activate();
        // Driven back to its resting stop and still there (still by Bullet's own measure: a
        // sub-step below its sleeping speeds), the body is at rest, and sleeps now rather than
        // after Bullet's two seconds, so a resting flipper's hinge is not solved every
        // sub-step. A ball that touches it wakes it, and keeps it awake while it lies on it.
        if (drive && hinge->useLimits && !hinge->useSpring && !motorChanged && a.isActive() &&
            a.getDeactivationTime() > 0.0f && a.getDeactivationTime() < gDeactivationTime) {
            const JointLimits& limits = hinge->limits;
            const bool restAtMax = std::abs(limits.max) <= std::abs(limits.min);
            const bool towardMax = motor.targetVelocity > 0.0f;
            // The same rule as above: the limit nearer to 0. The body must both be driven toward
            // it and lie within a degree of it.
            const float stop = restAtMax ? limits.max : limits.min;
            if (towardMax == restAtMax && std::abs(HingeAngle(record) - stop) < kStopDegrees) {
                // Puts the sleep clock at its limit, so Bullet can let the body sleep at its next
                // check if it is still slow.
                a.setDeactivationTime(gDeactivationTime);
            }
        }
        if (hinge->useSpring) {
            // The spring is per radian and the damper per radian per second. At 20 degrees with a
            // target of 30, the error is 0.1745, and a spring of 100 gives a torque of 17.45.
            const float error =
                (hinge->spring.targetPosition - HingeAngle(record)) * math::kDeg2Rad;
            const float torque = hinge->spring.spring * error -
                                 hinge->spring.damper * HingeVelocity(record) * math::kDeg2Rad;
            const btVector3 axis = a.getWorldTransform().getBasis() * record.axisLocal * torque;
            a.applyTorque(axis);
            // The other body gets the opposite torque, so the pair gains no spin from the joint.
            if (b) b->applyTorque(-axis);
            // A spring acts all the time, and a sleeping body would ignore its torque.
            a.activate();
        }
        return;
    }
    // The only other kind of joint: BuildJoint leaves `hinge` null for it.
    auto& joint = static_cast<SpringJoint&>(*record.joint);
    const btVector3 pa = a.getWorldTransform() * record.anchorOwn;
    const btVector3 pb =
        b ? b->getWorldTransform() * record.anchorConnected : record.anchorConnected;
    const btVector3 line = pb - pa;
    const float length = line.length();
    // With both ends at one point there is no direction to pull in.
    if (length < 1e-6f) return;
    const btVector3 n = line / length;
    // Between the two distances the joint is slack. With a maximum of 3, a length of 5 gives 2 and
    // draws the ends together; with a minimum of 2, a length of 1 gives -1 and pushes them apart.
    float excess = 0.0f;
    if (length > joint.maxDistance) excess = length - joint.maxDistance;
    if (length < joint.minDistance) excess = length - joint.minDistance;
    const btVector3 va = a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition());
    const btVector3 vb =
        b ? b->getVelocityInLocalPoint(pb - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    // n points from a to b, so a positive value pulls a toward b. The damper acts on the speed at
    // which the ends part, even while the spring is slack.
    const float pull = joint.spring * excess + joint.damper * (vb - va).dot(n);
    if (pull == 0.0f) return;
    // Applied at the anchor and not at the centre, so an anchor off to the side also turns the
    // body.
    a.applyForce(n * pull, pa - a.getCenterOfMassPosition());
    if (b) b->applyForce(-n * pull, pb - b->getCenterOfMassPosition());
    // Only a stretched or squeezed spring keeps its bodies awake; damping alone lets them come to
    // rest.
    if (excess != 0.0f) {
        a.activate();
        if (b) b->activate();
    }
}

// ---- ray casts ----

namespace {
// Receives Bullet's ray hits and turns them into RaycastHits with the right collider. In nearest
// mode each hit shortens the ray; in all mode the ray stays whole and hits are gathered per
// collider, unsorted.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const Vector3& origin, const Vector3& direction, float length, int mask, bool all)
        : origin_(origin), direction_(direction), length_(length), mask_(mask), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers carry the no-response flag, so rays pass through them.
        if (!object->hasContactResponse()) return false;
        const Owner owner = OwnerOf(object);
        if (owner.collider)
            return !owner.collider->trigger && (mask_ & (1 << owner.collider->layer));
        // A body passes if any of its layers is in the mask; which child was hit is checked in
        // addSingleResult.
        return owner.body && (static_cast<std::uint32_t>(mask_) & owner.body->layers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        const Owner owner = OwnerOf(object);
        ColliderRecord* record = owner.collider;
        if (!record && owner.body) {
            const btCollisionShape* shape = object->getCollisionShape();
            // For a compound Bullet gives the child's number in this field, though for a mesh it
            // is a triangle. It is therefore used only when the object's shape is the body's own
            // compound.
            const int child =
                result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            if (owner.body->compound && shape == owner.body->compound.get() && child >= 0 &&
                child < owner.body->compound->getNumChildShapes()) {
                record = static_cast<ColliderRecord*>(
                    owner.body->compound->getChildShape(child)->getUserPointer());
            }
            if (!record && !owner.body->solids.empty()) record = owner.body->solids.front();
        }
        // Returning the old fraction tells Bullet to carry on as if this hit had not happened.
        if (!record || record->trigger || !(mask_ & (1 << record->layer))) {
            return m_closestHitFraction;
        }
        const float fraction = result.m_hitFraction;
        if (!all_ && fraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.length2() > 0.0f) normal.normalize();
        RaycastHit hit;
        // The fraction is of the whole ray: 0.25 of a ray 8 long is 2. The point below relies on a
        // direction of length 1.
        hit.distance = fraction * length_;
        hit.point = origin_ + direction_ * hit.distance;
        hit.normal = FromBt(normal);
        hit.collider = record->collider;
        hit.rigidbody = record->body ? record->body->rigidbody : nullptr;
        m_collisionObject = object;
        if (all_) {
            // A mesh reports every triangle it crosses: keep the nearest per collider.
            for (RaycastHit& kept : hits) {
                if (kept.collider != hit.collider) continue;
                if (hit.distance < kept.distance) kept = hit;
                return m_closestHitFraction;
            }
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        // Bullet skips whatever lies beyond this fraction from now on.
        m_closestHitFraction = fraction;
        nearest = hit;
        found = true;
        return fraction;
    }

    std::vector<RaycastHit> hits;
    // A first-hit cast keeps its hit here, so a hit costs no allocation.
    RaycastHit nearest;
    bool found = false;

private:
    Vector3 origin_;
    Vector3 direction_;
    float length_;
    int mask_;
    bool all_;
};
}  // namespace

namespace {
// How far a ray must reach to leave the world's bounds; 0 when the world is empty.
float Reach(btBroadphaseInterface& broadphase, const Vector3& origin) {
    btVector3 min, max;
    broadphase.getBroadphaseAabb(min, max);
    if (min.x() > max.x()) return 0.0f;
    float reach = 0.0f;
    // The point of a box farthest from any origin is a corner. The three bits pick one end per
    // axis: corner 5 is the largest x, the smallest y and the largest z.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 point(corner & 1 ? max.x() : min.x(), corner & 2 ? max.y() : min.y(),
                              corner & 4 ? max.z() : min.z());
        reach = std::max(reach, (point - ToBt(origin)).length());
    }
    // One unit more, so the ray's end lies past the farthest corner and not on it.
    return reach + 1.0f;
}
}  // namespace

std::vector<RaycastHit> World::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    // Colliders just added can be hit at once. Ones that were already placed are found where the
    // last Step left them, as moves are not carried over here.
    SyncTopology();
    const float length = glm::length(ray.direction);
    // No direction or no distance means no hits; written as negations so that NaN ends here as
    // well.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return {};
    const Vector3 direction = ray.direction / length;
    // The caller may pass an endless distance, and the ray's end point has to be finite.
    const float reach = std::min(maxDistance, Reach(*broadphase_, ray.origin));
    if (!(reach > 0.0f)) return {};
    RayCollector collector(ray.origin, direction, reach, layerMask, true);
    dynamics_->rayTest(ToBt(ray.origin), ToBt(ray.origin + direction * reach), collector);
    // Bullet reports hits in the order of its search, so they are put nearest first here.
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return std::move(collector.hits);
}

// The nearest hit only, with the same preparation as RaycastAll. On a miss `hit` keeps what the
// caller had in it.
bool World::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    SyncTopology();
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const Vector3 direction = ray.direction / length;
    const float reach = std::min(maxDistance, Reach(*broadphase_, ray.origin));
    if (!(reach > 0.0f)) return false;
    RayCollector collector(ray.origin, direction, reach, layerMask, false);
    dynamics_->rayTest(ToBt(ray.origin), ToBt(ray.origin + direction * reach), collector);
    if (!collector.found) return false;
    hit = collector.nearest;
    return true;
}

}  // namespace platform::detail

/*
 * Finds the contact between a Bullet sphere and a box from the point of the box closest to the
 * sphere's centre, adding at most one contact point per call. Registration gives the dispatcher
 * two factories, one for each order of the shapes. A factory builds an algorithm object for a
 * pair; that object obtains a contact manifold, updates it in processCollision and releases it
 * when destroyed. The factory's swapped flag tells which body is the sphere, while the normal's
 * sign follows the manifold's own body order, which may differ.
 */
#include "platform/physics/SphereBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <new>

namespace platform::detail {
namespace {

// The closest point of the box to the sphere's centre, as the general test finds it: the box
// with its margin, the sphere with its radius; the distance is negative when they overlap.
struct SphereBoxContact {
    btVector3 normalOnBox;  // from the box toward the sphere, world space
    btVector3 pointOnBox;   // world space
    btScalar distance = 0;
};

// Works in the box's own axes, where the closest point is the centre clamped to the half extents,
// then turns the result back to world space. With half extents (1, 1, 1), a local centre (3, 0, 0)
// and radius 0.5, the clamped point is (1, 0, 0), the gap 2 and the distance 1.5. The pose must be
// free of scale, as invXform inverts the basis by transposing it.
SphereBoxContact Closest(const btTransform& boxPose, const btVector3& halfExtents,
                         const btVector3& centre, btScalar radius) {
    const btVector3 local = boxPose.invXform(centre);
    btVector3 clamped = local;
    clamped.setMax(-halfExtents);
    clamped.setMin(halfExtents);
    SphereBoxContact contact;
    const btVector3 outside = local - clamped;
    const btScalar gap2 = outside.length2();
    // A shorter offset is too small to give a reliable direction, so a centre lying on a face is
    // handled as inside.
    if (gap2 > SIMD_EPSILON * SIMD_EPSILON) {
        const btScalar gap = btSqrt(gap2);
        contact.normalOnBox = boxPose.getBasis() * (outside / gap);
        contact.pointOnBox = boxPose(clamped);
        contact.distance = gap - radius;
        return contact;
    }
    // The centre is inside: out through the nearest face.
    int axis = 0;
    btScalar depth = BT_LARGE_FLOAT;
    btScalar sign = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar toPlus = halfExtents[i] - local[i];
        const btScalar toMinus = halfExtents[i] + local[i];
        // For half extents of 1 and local (0.8, 0, 0), +x wins with depth 0.2. The strict
        // comparison lets the earlier face win a tie, so the exact middle of a cube leaves through
        // +x.
        if (toPlus < depth) {
            depth = toPlus;
            axis = i;
            sign = 1;
        }
        if (toMinus < depth) {
            depth = toMinus;
            axis = i;
            sign = -1;
        }
    }
    btVector3 normal(0, 0, 0);
    normal[axis] = sign;
    btVector3 onFace = local;
    onFace[axis] = sign * halfExtents[axis];
    contact.normalOnBox = boxPose.getBasis() * normal;
    contact.pointOnBox = boxPose(onFace);
    // The sphere has to travel the depth plus its whole radius to come clear: depth 0.2 and radius
    // 0.5 give -0.7.
    contact.distance = -depth - radius;
    return contact;
}

class SphereBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    SphereBoxAlgorithm(btPersistentManifold* manifold,
                       const btCollisionAlgorithmConstructionInfo& ci,
                       const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                       bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), swapped_(swapped) {
        const btCollisionObjectWrapper* sphere = swapped ? body1 : body0;
        const btCollisionObjectWrapper* box = swapped ? body0 : body1;
        // A manifold passed in is used but not owned. If the dispatcher rules the pair out,
        // manifold_ stays null and processCollision does nothing.
        if (!manifold_ &&
            m_dispatcher->needsCollision(sphere->getCollisionObject(), box->getCollisionObject())) {
            manifold_ = m_dispatcher->getNewManifold(sphere->getCollisionObject(),
                                                     box->getCollisionObject());
            ownManifold_ = true;
        }
    }

    ~SphereBoxAlgorithm() override {
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                          btManifoldResult* resultOut) override {
        if (!manifold_) return;
        const btCollisionObjectWrapper* sphereWrap = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
        // These casts are unchecked and rely on the factories being registered for exactly these
        // two shape types.
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btScalar radius = sphere->getRadius();
        const btVector3 centre = sphereWrap->getWorldTransform().getOrigin();
        // Must come before any contact is added, because the result object writes into this
        // manifold.
        resultOut->setPersistentManifold(manifold_);
        // The half extents include the collision margin, since they stand for the box's full outer
        // size.
        const SphereBoxContact contact =
            Closest(boxWrap->getWorldTransform(), box->getHalfExtentsWithMargin(), centre, radius);
        // The threshold lets in small positive gaps too, so a contact can exist just before the
        // surfaces touch.
        if (contact.distance < manifold_->getContactBreakingThreshold()) {
            // The point and normal belong to the manifold's second body, whichever of the two
            // that is (a compound's shared manifold may hold them in either order).
            if (manifold_->getBody1() == sphereWrap->getCollisionObject()) {
                // With the sphere as second body the normal turns round and the point moves to the
                // sphere's surface. For a box face at x = 1, a centre at 1.4 and radius 0.5, that
                // point is at 0.9 and the distance is -0.1.
                resultOut->addContactPoint(-contact.normalOnBox,
                                           centre - contact.normalOnBox * radius, contact.distance);
            } else {
                resultOut->addContactPoint(contact.normalOnBox, contact.pointOnBox,
                                           contact.distance);
            }
        }
        // Drops old points that have separated or slid too far; a shared manifold is left to its
        // owner.
        if (ownManifold_) resultOut->refreshContactPoints();
    }

    // Fast balls are caught by the world's swept test, not by this one.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 means no impact before the end of the step.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // A manifold that is not owned is left out, so its owner can list it without a duplicate.
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
    // True only when the constructor obtained the manifold; it decides who refreshes, lists and
    // releases it.
    bool ownManifold_ = false;
    // True when the first body is the box.
    bool swapped_ = false;
};

struct CreateSphereBox final : btCollisionAlgorithmCreateFunc {
    explicit CreateSphereBox(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // The dispatcher destroys the algorithm and frees its memory, so the memory has to come
        // from the dispatcher as well.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
        return new (memory) SphereBoxAlgorithm(nullptr, ci, body0, body1, m_swapped);
    }
};

}  // namespace

void RegisterSphereBoxAlgorithm(btCollisionDispatcher& dispatcher) {
    // Stateless and shared by every world; they must outlive every dispatcher.
    static CreateSphereBox sphereFirst(false);
    static CreateSphereBox boxFirst(true);
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &sphereFirst);
    // Bullet looks factories up by ordered shape pair, so without this second entry box-sphere
    // pairs would keep the general test.
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace platform::detail

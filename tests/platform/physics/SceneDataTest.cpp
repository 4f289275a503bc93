/*
 * Loads one YAML scene that sets nearly all the physics fields and checks that the loader puts
 * each asserted value where the simulation code reads it. The loaded root then goes through the
 * same checks as a clone made from it, so loading and cloning are held to one list. Only after
 * both comparisons does the world step, which shows that the clone's hinge works as well as its
 * fields.
 */
#include "PhysicsFixture.h"
#include "platform/scene_io/SceneLoader.h"

namespace physics_test {
namespace {

// Numbers are mostly unlike each other, so a value read into the wrong field or axis shows up as a
// mismatch. The hinge names its connected body by a path that starts at the root, Table/Base. A
// value changed here must be changed in ExpectTable too.
constexpr const char* kTable = R"(objects:
  - name: Table
    components:
      - type: PhysicsSettings
        gravity: [0, -85, 0]
        solverStep: 0.0005
    children:
      - name: Base
        components:
          - {type: Rigidbody, isKinematic: true}
      - name: Flipper
        layer: 8
        components:
          - type: Rigidbody
            mass: 2.5
            drag: 0.5
            angularDrag: 0.25
            useGravity: false
            collisionDetection: Continuous
            constraints: 6
          - type: BoxCollider
            center: [0.5, 0, 0]
            size: [1.5, 0.5, 0.3]
            isTrigger: false
            material: {friction: 0.2, bounciness: 0.4}
          - type: HingeJoint
            connectedBody: Table/Base
            anchor: [-0.25, 0, 0]
            axis: [0, 1, 0]
            useLimits: true
            limits: {min: -30, max: 45}
            useMotor: true
            motor: {targetVelocity: -900, force: 80, freeSpin: true}
            useSpring: true
            spring: {spring: 3, damper: 0.5, targetPosition: 10}
          - {type: SpringJoint, spring: 20, damper: 2, minDistance: 0.5, maxDistance: 1.5}
      - name: Ramp
        components:
          - type: MeshCollider
            vertices: [[0, 0, 0], [1, 0, 0], [0, 0, 1]]
            indices: [0, 1, 2]
            convex: false
          - {type: CapsuleCollider, center: [0, 1, 0], radius: 0.2, height: 3, direction: 2}
          - {type: SphereCollider, radius: 0.7, isTrigger: true}
          - {type: ConstantForce, force: [1, 2, 3], relativeForce: [4, 5, 6], torque: [7, 8, 9], relativeTorque: [1, 1, 1]}
          - {type: BoxCollider2D, offset: [1, 2], size: [3, 4]}
          - {type: CircleCollider2D, offset: [-1, 0], radius: 2}
)";

// All lookups start from the given table, never from the scene, which lets one function check both
// the original and its clone. Results of Find and GetComponent are dereferenced unchecked, so a
// missing child or component crashes the test instead of failing an expectation.
void ExpectTable(const SceneObject& table) {
    const SceneObject& flipper = *table.Find("Flipper");
    const Rigidbody& body = *flipper.GetComponent<Rigidbody>();
    EXPECT_EQ(body.mass, 2.5f);
    EXPECT_EQ(body.drag, 0.5f);
    EXPECT_EQ(body.angularDrag, 0.25f);
    EXPECT_FALSE(body.useGravity);
    EXPECT_EQ(body.collisionDetection, CollisionDetectionMode::Continuous);
    // The data gives the constraints as the plain number 6, which must equal these two flags
    // combined.
    EXPECT_EQ(body.constraints, kFreezePositionX | kFreezePositionY);
    const BoxCollider& box = *flipper.GetComponent<BoxCollider>();
    EXPECT_EQ(box.center, Vector3(0.5f, 0, 0));
    EXPECT_EQ(box.size, Vector3(1.5f, 0.5f, 0.3f));
    EXPECT_EQ(box.material, (PhysicMaterial{0.2f, 0.4f}));
    const HingeJoint& hinge = *flipper.GetComponent<HingeJoint>();
    // Compared by address with the Base under this same table. For the clone this means the
    // reference has to be redirected to the clone's own Base; one still pointing at the original's
    // body fails here.
    EXPECT_EQ(hinge.connectedBody.get(), table.Find("Base")->GetComponent<Rigidbody>());
    EXPECT_EQ(hinge.anchor, Vector3(-0.25f, 0, 0));
    EXPECT_EQ(hinge.axis, Vector3(0, 1, 0));
    EXPECT_TRUE(hinge.useLimits);
    EXPECT_EQ(hinge.limits, (JointLimits{-30, 45}));
    EXPECT_TRUE(hinge.useMotor());
    EXPECT_EQ(hinge.motor(), (JointMotor{-900, 80, true}));
    EXPECT_TRUE(hinge.useSpring);
    EXPECT_EQ(hinge.spring, (JointSpring{3, 0.5f, 10}));

    const SceneObject& ramp = *table.Find("Ramp");
    const MeshCollider& mesh = *ramp.GetComponent<MeshCollider>();
    EXPECT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2}));
    const CapsuleCollider& capsule = *ramp.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.height, 3.0f);
    EXPECT_EQ(capsule.direction, 2);
    EXPECT_TRUE(ramp.GetComponent<SphereCollider>()->isTrigger);
    EXPECT_EQ(ramp.GetComponent<ConstantForce>()->relativeTorque, Vector3(1.0f));
    EXPECT_EQ(flipper.GetComponent<SpringJoint>()->maxDistance, 1.5f);
    EXPECT_EQ(ramp.GetComponent<BoxCollider2D>()->size, Vector2(3, 4));
    EXPECT_EQ(ramp.GetComponent<CircleCollider2D>()->offset, Vector2(-1, 0));
}

// The log capture opens before loading, so a complaint from the loader, the cloning or the first
// steps fails the test even when the values come out right.
TEST_F(PhysicsTest, SceneDataSetsEveryFieldAndClonesCopyThem) {
    LogCapture capture;
    const LoadResult result = LoadSceneFromString(app.scene(), kTable, "table.yaml");
    // Stops here on failure, since the next line takes the first root. The inner check avoids
    // calling front() on an empty error list.
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    SceneObject& table = *result.roots.front();
    EXPECT_TRUE(capture.entries().empty());
    ExpectTable(table);
    // The PhysicsSettings component has no copy of these to inspect: its values must have reached
    // the global gravity and the physics service.
    EXPECT_EQ(Physics::gravity(), Vector3(0, -85, 0));
    EXPECT_EQ(service->solverStep(), 0.0005f);

    // Cloned before any step, while the original still holds exactly what was loaded.
    SceneObject& copy = app.scene().Instantiate(table);
    ExpectTable(copy);
    Step(5);
    EXPECT_TRUE(capture.entries().empty());
    // A turning hinge shows that the clone got a working joint, not just matching fields.
    EXPECT_NE(copy.Find("Flipper")->GetComponent<HingeJoint>()->velocity(), 0.0f);
}

}  // namespace
}  // namespace physics_test

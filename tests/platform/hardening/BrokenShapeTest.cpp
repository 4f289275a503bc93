// A collider whose shape cannot be built must not outlive its body's bookkeeping: removing
// the body and then the collider once read freed memory (seen under the address sanitizer).
#include "platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, EmptyMeshColliderBesideARigidbodySurvivesTheBodyGoingFirst) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    SceneObject& object = app.scene().CreateObject("Hull");
    auto* mesh = object.AddComponent<MeshCollider>();
    mesh->convex = true;
    Rigidbody* body = object.AddComponent<Rigidbody>();
    Step(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the mesh has no vertices"));

    app.scene().Destroy(*body);
    Step(2);
    app.scene().Destroy(*mesh);
    Step(2);

    // A shape that can be built later still works on a new body.
    SceneObject& again = app.scene().CreateObject("Again");
    auto* later = again.AddComponent<MeshCollider>();
    later->convex = true;
    again.AddComponent<Rigidbody>();
    Step(1);
    later->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Step(2);
    app.scene().Destroy(again);
    Step(1);
}

}  // namespace
}  // namespace physics_test

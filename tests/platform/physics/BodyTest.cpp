/*
 * Drives Rigidbody through forces, explosions, gravity and transform moves, then checks the
 * velocity and pose that result. Each test builds its objects with the fixture's Ball and Box,
 * acts on the body, and runs frames with Step. The expected numbers rest on Ball's defaults: 4 kg,
 * no gravity, no angular drag. Impulse results are read straight after the call in some tests,
 * while results that depend on the step length or on the transform are read after Step.
 */
#include "PhysicsFixture.h"
#include "support/CaseName.h"

namespace physics_test {
namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    // Velocity gained from (8, 0, 0) on a 4 kg body over one 0.01 s step.
    float expected;
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Force is divided by mass and scaled by the step (8 / 4 * 0.01 = 0.02), Acceleration skips the
// mass (0.08), Impulse skips the step (2), and VelocityChange skips both (8).
TEST_P(ForceModeTest, VelocityGainedOverOneStepFollowsTheMode) {
    SceneObject& ball = Ball(Vector3(0.0f));
    Rigidbody* body = ball.GetComponent<Rigidbody>();
    body->AddForce(Vector3(8.0f, 0.0f, 0.0f), GetParam().mode);
    Step();
    EXPECT_NEAR(body->velocity().x, GetParam().expected, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
    // The step wrote the motion back to the transform.
    EXPECT_NEAR(ball.transform().position().x, body->position().x, 1e-6f);
    // The comparison above would also hold if neither had moved, so this rules that out.
    EXPECT_GT(ball.transform().position().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 8.0f / 4 * 0.01f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 8.0f * 0.01f},
                      ForceCase{"Impulse", ForceMode::Impulse, 8.0f / 4},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 8.0f}),
    testsupport::CaseName{});

TEST_F(PhysicsTest, ImpulseActsAtOnceAndIsIgnoredByKinematicBodies) {
    Rigidbody* body = Ball(Vector3(0.0f)).GetComponent<Rigidbody>();
    body->AddForce(Vector3(0.0f, 0.0f, 12.0f), ForceMode::Impulse);
    // Read before any step has run: 12 / 4 kg = 3.
    EXPECT_NEAR(body->velocity().z, 3.0f, 1e-5f);

    Rigidbody* still = Ball(Vector3(5.0f, 0.0f, 0.0f)).GetComponent<Rigidbody>();
    still->isKinematic = true;
    // Runs a frame with the flag already set, so the impulse below meets a body that is kinematic
    // by then.
    Step();
    still->AddForce(Vector3(0.0f, 0.0f, 12.0f), ForceMode::Impulse);
    Step();
    // Compared exactly, since a kinematic body must not gain even a small drift from the impulse.
    EXPECT_EQ(still->velocity(), Vector3(0.0f));
    EXPECT_EQ(still->transform().position(), Vector3(5.0f, 0.0f, 0.0f));
}

struct ExplosionCase {
    const char* name;
    Vector3 offset;
    // Speed gained from strength 100 over radius 2 as an impulse on 4 kg.
    Vector3 expected;
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

// The gain is 25 * (1 - d / 2) for a distance d, where 25 is 100 / 4 kg: d = 0.02 gives 24.75, d =
// 1 gives 12.5 and d = 2 gives 0.
TEST_P(ExplosionTest, ForceFallsOffLinearlyToTheRadius) {
    // Away from the origin, so that using the body's position in place of its offset from the
    // centre would fail.
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    Rigidbody* body = Ball(centre + GetParam().offset).GetComponent<Rigidbody>();
    body->AddExplosionForce(100.0f, centre, 2.0f, 0.0f, ForceMode::Impulse);
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(v.y, GetParam().expected.y, 1e-4f);
    EXPECT_NEAR(v.z, GetParam().expected.z, 1e-4f);
}

// At the centre itself there is no direction to push in, so up is expected. Past the radius the
// falloff must stop at zero rather than turn into a pull.
INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionTest,
    ::testing::Values(ExplosionCase{"AtTheCentreFullAndUp", Vector3(0.0f), Vector3(0, 25, 0)},
                      ExplosionCase{"NearTheCentre", Vector3(0.02f, 0, 0), Vector3(24.75f, 0, 0)},
                      ExplosionCase{"AtHalfTheRadius", Vector3(0, 0, -1), Vector3(0, 0, -12.5f)},
                      ExplosionCase{"AtTheRadius", Vector3(2, 0, 0), Vector3(0.0f)},
                      ExplosionCase{"BeyondTheRadius", Vector3(0, 3, 0), Vector3(0.0f)}),
    testsupport::CaseName{});

// The modifier of 1 moves the centre to (0, -1, 0) for the direction alone. Strength still falls
// off from the real centre: measured from the lowered one, the distance would be 1.41 and the push
// weaker than half.
TEST_F(PhysicsTest, UpwardsModifierLowersTheCentreForTheDirection) {
    Rigidbody* body = Ball(Vector3(1.0f, 0.0f, 0.0f)).GetComponent<Rigidbody>();
    body->AddExplosionForce(100.0f, Vector3(0.0f), 2.0f, 1.0f, ForceMode::Impulse);
    // Half strength (distance 1 of 2) along (1, 1, 0) normalised.
    const float each = 12.5f / std::sqrt(2.0f);
    EXPECT_NEAR(body->velocity().x, each, 1e-4f);
    EXPECT_NEAR(body->velocity().y, each, 1e-4f);
}

TEST_F(PhysicsTest, PhysicsSettingsSetsTheWorldGravity) {
    SceneObject& settings = app.scene().CreateObject("Settings");
    settings.AddComponent<PhysicsSettings>();  // Awake ran with the default.
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-6f);
    SceneObject& table = app.scene().CreateObject("Table");
    // Inactive while the component is added, so that gravity can be set before Awake reads it;
    // activating the object then applies -85.
    table.SetActive(false);
    table.AddComponent<PhysicsSettings>()->gravity = Vector3(0.0f, -85.0f, 0.0f);
    table.SetActive(true);
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -85.0f, 0.0f));

    Rigidbody* body = Ball(Vector3(0.0f), true).GetComponent<Rigidbody>();
    // Ten steps of 0.01 s make 0.1 s of fall, hence a speed of 8.5.
    Step(10);
    EXPECT_NEAR(body->velocity().y, -85.0f * 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, MovedTransformPlacesTheBodyAndKeepsItsVelocity) {
    SceneObject& ball = Ball(Vector3(0.0f));
    Rigidbody* body = ball.GetComponent<Rigidbody>();
    body->SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    Step();
    // The first step had carried the ball to x = 0.01. Setting x back to 0 means the next step
    // must end at 0.01 again; 0.02 would show that the move was lost.
    ball.transform().SetPosition(Vector3(0.0f, 10.0f, 0.0f));
    ball.transform().SetRotation(math::AngleAxis(90.0f, axis::kUp));
    Step();
    EXPECT_NEAR(ball.transform().position().x, 0.01f, 1e-5f);
    EXPECT_NEAR(ball.transform().position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(math::Angle(ball.transform().rotation(), math::AngleAxis(90.0f, axis::kUp)), 0.0f,
                0.01f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

// The paddle's face starts at x = 0.5 and the ball's near side at 0.73. The move takes the face to
// 1.0, so it must sweep into the ball within the step.
TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    SceneObject& paddle = Box("Paddle", Vector3(0.0f), Vector3(1.0f, 1.0f, 1.0f));
    paddle.AddComponent<Rigidbody>()->isKinematic = true;
    Rigidbody* ball = Ball(Vector3(1.0f, 0.0f, 0.0f)).GetComponent<Rigidbody>();
    Step();
    // 0.5 units in one step: 50 units per second toward the ball.
    paddle.transform().SetPosition(Vector3(0.5f, 0.0f, 0.0f));
    Step();
    // Exact, because the contact must not push the kinematic paddle back from where it was put.
    EXPECT_EQ(paddle.transform().position(), Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_GT(ball->velocity().x, 40.0f);
}

}  // namespace
}  // namespace physics_test

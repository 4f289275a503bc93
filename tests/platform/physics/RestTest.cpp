#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Bullet lets a body sleep after two seconds below its sleeping speeds.
constexpr int kBulletSleepSteps = 200;

// A walker standing still is told, every step, the velocity it has and the heading it keeps
// (a rotation that does not survive Bullet's matrix exactly): neither moves it, so neither may
// keep it awake. A new velocity wakes it at once.
TEST_F(PhysicsTest, ABodyToldWhatItAlreadyDoesFallsAsleep) {
    SceneObject& walker = Box("Walker", Vector3(3.0f, 1.0f, -2.0f), Vector3(1.0f, 2.0f, 1.0f));
    const Quaternion heading = math::Euler({0.0f, 135.0f, 0.0f});
    walker.transform().SetRotation(heading);
    Rigidbody* body = walker.AddComponent<Rigidbody>();
    body->useGravity = false;
    body->constraints = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
    Step();
    for (int i = 0; i < kBulletSleepSteps + 50; ++i) {
        walker.transform().SetRotation(heading);
        body->SetVelocity(Vector3(0.0f));
        Step();
    }
    EXPECT_TRUE(body->IsSleeping());
    const Vector3 before = walker.transform().position();

    body->SetVelocity(Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_FALSE(body->IsSleeping());
    Step(10);
    EXPECT_NEAR(walker.transform().position().z - before.z, 0.2f, 0.01f);
}

class RestingHingeTest : public PhysicsTest {
protected:
    // A flipper at rest at angle 0, stroking to -55 degrees, its motor driving it home.
    HingeJoint& Flipper() {
        SceneObject& bar = Box("Flipper", Vector3(0.0f), Vector3(1.5f, 0.3f, 0.5f));
        Rigidbody* body = bar.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->angularDrag = 0.0f;
        HingeJoint* hinge = bar.AddComponent<HingeJoint>();
        hinge->anchor = Vector3(-0.75f, 0.0f, 0.0f);
        hinge->axis = axis::kUp;
        hinge->useLimits = true;
        hinge->limits = JointLimits{-55.0f, 0.0f};
        hinge->SetMotor(Home());
        hinge->SetUseMotor(true);
        return *hinge;
    }
    static JointMotor Home() { return JointMotor{2000.0f, 1500.0f, false}; }
    static JointMotor Stroke() { return JointMotor{-2000.0f, 1500.0f, false}; }
};

// Resting at home its hinge needs no solving: it sleeps at once, not after two seconds, and
// a press wakes it into a full stroke.
TEST_F(RestingHingeTest, AFlipperHomeAtItsStopSleepsAtOnceAndAPressWakesIt) {
    HingeJoint& hinge = Flipper();
    Rigidbody* body = hinge.GetComponent<Rigidbody>();
    Step(10);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_NEAR(hinge.angle(), 0.0f, 1.0f);

    hinge.SetMotor(Stroke());
    Step(20);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(hinge.angle(), -55.0f, 1.0f);
}

// Held up at the end of its stroke the motor keeps pressing (a ball may lie on it): only
// Bullet's own two seconds put it to sleep.
TEST_F(RestingHingeTest, AFlipperHeldUpStaysAwakeLikeAnyBody) {
    HingeJoint& hinge = Flipper();
    Rigidbody* body = hinge.GetComponent<Rigidbody>();
    hinge.SetMotor(Stroke());
    Step(50);
    EXPECT_NEAR(hinge.angle(), -55.0f, 1.0f);
    EXPECT_FALSE(body->IsSleeping());
}

}  // namespace
}  // namespace physics_test

#include "PhysicsFixture.h"
#include "support/CaseName.h"

namespace physics_test {
namespace {

class HingeTest : public PhysicsTest {
protected:
    // A flipper-sized bar turning about +y through its left end.
    HingeJoint& Flipper(float target, bool useLimits) {
        SceneObject& bar = Box("Flipper", Vector3(0.0f), Vector3(1.5f, 0.3f, 0.5f));
        Rigidbody* body = bar.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->angularDrag = 0.0f;
        HingeJoint* hinge = bar.AddComponent<HingeJoint>();
        hinge->anchor = Vector3(-0.75f, 0.0f, 0.0f);
        hinge->axis = axis::kUp;
        hinge->useLimits = useLimits;
        hinge->limits = JointLimits{-20.0f, 50.0f};
        hinge->SetMotor(JointMotor{target, 100.0f, false});
        hinge->SetUseMotor(true);
        return *hinge;
    }
};

TEST_F(HingeTest, MotorReachesItsTargetSpeedInTheAxisSense) {
    HingeJoint& hinge = Flipper(600.0f, false);
    Step(30);
    EXPECT_NEAR(hinge.velocity(), 600.0f, 6.0f);
    const float angle = hinge.angle();
    EXPECT_GT(angle, 0.0f);
    // The pose agrees with the angle about the axis, through the anchor.
    const Transform& t = hinge.transform();
    EXPECT_NEAR(math::Angle(t.rotation(), math::AngleAxis(angle, axis::kUp)), 0.0f, 0.5f);
    const Vector3 pivot = t.TransformPoint(hinge.anchor);
    EXPECT_NEAR(glm::length(pivot - Vector3(-0.75f, 0.0f, 0.0f)), 0.0f, 0.01f);
}

// A flipper starts turned on a turned table, resting on one end of its stroke: the hinge
// must count that pose as angle 0, or its limits fling it on the first step.
TEST_F(HingeTest, BodyThatStartsTurnedRestsAtItsLimit) {
    for (float yaw : {28.0f, 152.0f, 208.0f}) {
        HingeJoint& hinge = Flipper(0.0f, true);
        hinge.transform().SetRotation(math::Euler({-9.0f, 180.0f, 0.0f}) *
                                      math::Euler({0.0f, yaw, 0.0f}));
        hinge.limits = JointLimits{-55.0f, 0.0f};
        hinge.SetMotor(JointMotor{0.0f, 0.0f, false});
        Step(30);
        EXPECT_NEAR(hinge.angle(), 0.0f, 0.5f) << "yaw " << yaw;
        EXPECT_NEAR(hinge.velocity(), 0.0f, 1.0f) << "yaw " << yaw;
        hinge.object().scene().Destroy(hinge.object());
        Step();
    }
}

struct LimitCase {
    const char* name;
    float target;
    float stop;
};

class HingeLimitTest : public HingeTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimitTest, MotorStopsAtTheLimitAndTurnsBackAtOnce) {
    HingeJoint& hinge = Flipper(GetParam().target, true);
    Step(100);
    EXPECT_NEAR(hinge.angle(), GetParam().stop, 1.5f);
    EXPECT_NEAR(hinge.velocity(), 0.0f, 5.0f);

    hinge.SetMotor(JointMotor{-GetParam().target, 100.0f, false});
    Step();
    EXPECT_LT(hinge.velocity() * GetParam().target, 0.0f);
    hinge.SetUseMotor(false);
    const float coasting = hinge.velocity();
    Step(3);
    EXPECT_NEAR(hinge.velocity(), coasting, std::abs(coasting) * 0.02f + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, HingeLimitTest,
                         ::testing::Values(LimitCase{"Up", 600.0f, 50.0f},
                                           LimitCase{"Down", -600.0f, -20.0f}),
                         testsupport::CaseName{});

TEST_F(PhysicsTest, HingeToAConnectedBodyMeasuresAgainstIt) {
    SceneObject& base = Box("Base", Vector3(0.0f), Vector3(1.0f));
    Rigidbody* baseBody = base.AddComponent<Rigidbody>();
    baseBody->isKinematic = true;
    SceneObject& door = Box("Door", Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 0.2f, 0.2f));
    Rigidbody* doorBody = door.AddComponent<Rigidbody>();
    doorBody->useGravity = false;
    HingeJoint* hinge = door.AddComponent<HingeJoint>();
    hinge->connectedBody = baseBody;
    hinge->axis = axis::kForward;
    hinge->anchor = Vector3(-0.5f, 0.0f, 0.0f);
    hinge->useSpring = true;
    hinge->spring = JointSpring{50.0f, 5.0f, 30.0f};
    Step(300);
    EXPECT_NEAR(hinge->angle(), 30.0f, 1.0f);
    // Turning the base carries the door with it; the relative angle stays.
    base.transform().SetRotation(math::AngleAxis(10.0f, axis::kForward));
    Step(100);
    EXPECT_NEAR(hinge->angle(), 30.0f, 1.0f);
    EXPECT_NEAR(math::EulerAngles(door.transform().rotation()).z, 40.0f, 1.0f);
}

TEST_F(PhysicsTest, JointWithoutABodyIsReported) {
    LogCapture capture;
    SceneObject& lone = app.scene().CreateObject("Lone");
    lone.AddComponent<HingeJoint>();
    Step(2);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "HingeJoint on 'Lone' needs a Rigidbody on its object"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(PhysicsTest, ConstantForceAndSpringJointPull) {
    SceneObject& weight = Ball(Vector3(0.0f));
    weight.GetComponent<Rigidbody>()->drag = 1.0f;
    SpringJoint* spring = weight.AddComponent<SpringJoint>();
    spring->spring = 100.0f;
    spring->damper = 10.0f;
    spring->maxDistance = 0.5f;
    ConstantForce* push = weight.AddComponent<ConstantForce>();
    push->force = Vector3(20.0f, 0.0f, 0.0f);
    Step(400);
    // Held where the spring beyond its slack balances the push: 0.5 + 20 / 100.
    EXPECT_NEAR(weight.transform().position().x, 0.7f, 0.01f);
}

// The coil: a flipper's motor eases into the stop it drives toward, and falls back toward its
// rest limit on a share of its force.
TEST_F(HingeTest, CoilEasesIntoItsStopAndReturnsSofter) {
    HingeJoint& hinge = Flipper(-2000.0f, true);
    hinge.limits = JointLimits{-55.0f, 0.0f};
    hinge.coil = JointCoil{20.0f, 0.3f};
    hinge.SetMotor(JointMotor{-2000.0f, 1500.0f, false});
    Time::SetFixedDeltaTime(0.001f);
    float peak = 0.0f;
    float arriving = 0.0f;
    int up = 0;
    for (; up < 200 && hinge.angle() > -54.5f; ++up) {
        arriving = std::fabs(hinge.velocity());
        peak = std::max(peak, arriving);
        Step();
    }
    EXPECT_LT(arriving, 0.6f * peak);
    EXPECT_GT(peak, 1000.0f);
    hinge.SetMotor(JointMotor{2000.0f, 1500.0f, false});
    int down = 0;
    for (; down < 400 && hinge.angle() < -0.5f; ++down) Step();
    // On 0.3 of the force the return takes longer than the stroke.
    EXPECT_GT(down, up);
    EXPECT_LT(down, 400);
}

}  // namespace
}  // namespace physics_test

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kBallRadius = 0.27f;
constexpr float kTopSpeed = 110.0f;
constexpr int kShots = 1000;
constexpr int kStepsPerShot = 3;

// A ball fired at top speed must bounce off thin static walls and flippers, never pass.
class TunnellingTest : public PhysicsTest {
protected:
    TunnellingTest() {
        Physics::SetGravity(Vector3(0.0f, -85.0f, 0.0f));
        Random::InitState(20240611);
        ball = &Ball(Vector3(0.0f, 50.0f, 0.0f), true, kBallRadius, 4.0f);
        body = ball->GetComponent<Rigidbody>();
        log = ball->AddComponent<ContactLog>();
    }

    void Fire(const Vector3& from, const Vector3& direction) {
        ball->transform().SetPosition(from);
        body->SetVelocity(direction * kTopSpeed);
        body->SetAngularVelocity(Vector3(0.0f));
        log->entries.clear();
        Step(kStepsPerShot);
    }

    // The ball touched its target during the last shot.
    bool Touched() const { return log->Count("CollisionEnter") + log->Count("CollisionStay") > 0; }

    // A unit direction within `spread` degrees of `normal`, about both of its perpendiculars.
    static Vector3 Around(const Vector3& normal, const Vector3& side, float spread) {
        const Vector3 up = glm::cross(normal, side);
        const Quaternion turn = math::AngleAxis(Random::Range(-spread, spread), up) *
                                math::AngleAxis(Random::Range(-spread, spread), side);
        return glm::normalize(turn * normal);
    }

    SceneObject* ball = nullptr;
    Rigidbody* body = nullptr;
    ContactLog* log = nullptr;
};

TEST_F(TunnellingTest, BallNeverPassesAThinStaticWall) {
    // Faces at x = -0.05 and x = 0.05.
    Box("Wall", Vector3(0.0f), Vector3(0.1f, 20.0f, 20.0f));
    int tunnels = 0;
    int touches = 0;
    for (int shot = 0; shot < kShots; ++shot) {
        const float gap = Random::Range(0.0f, 1.0f);
        const Vector3 from(-0.05f - kBallRadius - gap, Random::Range(-2.0f, 2.0f),
                           Random::Range(-2.0f, 2.0f));
        Fire(from, Around(axis::kRight, axis::kForward, 60.0f));
        if (ball->transform().position().x > 0.0f) ++tunnels;
        touches += Touched() ? 1 : 0;
    }
    EXPECT_EQ(tunnels, 0);
    EXPECT_EQ(touches, kShots);
}

TEST_F(TunnellingTest, BallNeverPassesAKinematicFlipper) {
    SceneObject& flipper = Box("Flipper", Vector3(0.0f), Vector3(1.5f, 0.5f, 0.3f));
    flipper.AddComponent<Rigidbody>()->isKinematic = true;
    int tunnels = 0;
    int touches = 0;
    for (int shot = 0; shot < kShots; ++shot) {
        // Turn the flipper while the ball waits out of reach.
        const Quaternion yaw = math::AngleAxis(Random::Range(0.0f, 360.0f), axis::kUp);
        flipper.transform().SetRotation(yaw);
        ball->transform().SetPosition(Vector3(0.0f, 50.0f, 0.0f));
        Step();
        // Aim at the inner part of the flipper's -z face, 0.15 from its centre plane.
        const Vector3 aim(Random::Range(-0.45f, 0.45f), Random::Range(-0.15f, 0.15f), -0.15f);
        const Vector3 normal = yaw * Vector3(0.0f, 0.0f, 1.0f);
        const Vector3 direction = Around(normal, yaw * axis::kRight, 45.0f);
        const float gap = Random::Range(0.02f, 1.0f);
        const Vector3 start =
            yaw * aim - direction * (kBallRadius + gap) / glm::dot(direction, normal);
        Fire(start, direction);
        const Vector3 local = glm::inverse(yaw) * ball->transform().position();
        if (local.z > 0.0f) ++tunnels;
        touches += Touched() ? 1 : 0;
    }
    EXPECT_EQ(tunnels, 0);
    EXPECT_EQ(touches, kShots);
}

}  // namespace
}  // namespace physics_test

// The closed-form sphere-box test: a ball rests on boxes turned any way at exactly its radius,
// whichever of the two was made first, and its contact normal points away from the box.
#include "PhysicsFixture.h"
#include "support/CaseName.h"

namespace physics_test {
namespace {

struct RestCase {
    std::string name;
    // Box rotation (Euler degrees) and where above its top face the ball is dropped.
    Vector3 boxEuler;
    Vector3 dropOffset;
    bool ballFirst = false;
};

class SphereBoxRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(SphereBoxRestTest, BallSettlesOneRadiusFromTheBox) {
    const RestCase& c = GetParam();
    Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    SceneObject* ball = nullptr;
    if (c.ballFirst) ball = &Ball(Vector3(0.0f, 2.0f, 0.0f) + c.dropOffset, true);
    SceneObject& box = Box("Block", Vector3(0.0f), Vector3(2.0f, 1.0f, 2.0f));
    box.transform().SetRotation(math::Euler(c.boxEuler));
    if (!c.ballFirst) ball = &Ball(Vector3(0.0f, 2.0f, 0.0f) + c.dropOffset, true);
    ContactLog* log = ball->AddComponent<ContactLog>();
    Step(300);
    // Distance from the ball's centre to the box surface, measured in the box's frame.
    const Vector3 local = glm::inverse(box.transform().rotation()) * ball->transform().position();
    const Vector3 half(1.0f, 0.5f, 1.0f);
    const Vector3 outside = glm::max(glm::abs(local) - half, Vector3(0.0f));
    EXPECT_NEAR(glm::length(outside), 0.27f, 0.02f)
        << "ball at " << local.x << ", " << local.y << ", " << local.z;
    const auto* hit = log->First("CollisionEnter");
    ASSERT_NE(hit, nullptr);
    ASSERT_FALSE(hit->collision.contacts.empty());
    // The ball's contact normal points from the box toward it (its own side).
    const Vector3 n = hit->collision.contacts.front().normal;
    EXPECT_GT(glm::dot(n, glm::normalize(ball->transform().position())), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, SphereBoxRestTest,
    ::testing::Values(RestCase{"FlatFace", {0, 0, 0}, {0.3f, 0, -0.2f}, false},
                      RestCase{"FlatFaceBallFirst", {0, 0, 0}, {0.3f, 0, -0.2f}, true},
                      RestCase{"TurnedAboutY", {0, 30, 0}, {0.6f, 0, 0.5f}, false},
                      RestCase{"UpsideDownBallFirst", {180, 0, 0}, {-0.4f, 0, 0.2f}, true}),
    testsupport::CaseName{});

TEST_F(PhysicsTest, BallStartingInsideABoxLeavesByTheNearestFace) {
    Box("Slab", Vector3(0.0f), Vector3(4.0f, 1.0f, 4.0f));
    // Centre inside, 0.1 below the top face: out through the top.
    SceneObject& ball = Ball(Vector3(0.5f, 0.4f, -0.3f));
    Step(30);
    EXPECT_GT(ball.transform().position().y, 0.5f + 0.27f - 0.02f);
    EXPECT_NEAR(ball.transform().position().x, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test

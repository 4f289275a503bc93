/*
 * Checks both ends of bouncing: a thrown ball must come back with the share of speed its material
 * gives, and a ball lying on a bouncy floor must not start to hop. The throws are parameterised by
 * speed and bounciness, while the resting ball is sampled over many steps under strong gravity.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// A ball thrown at a wall keeps the share of its speed its materials give, however slowly it
// comes: contacts made before the surfaces touch must not swallow the bounce.
struct ImpactCase {
    const char* name;
    float speed;
    float bounciness;
};

class ImpactTest : public PhysicsTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(ImpactTest, BounceKeepsItsShareAtEverySpeed) {
    const ImpactCase c = GetParam();
    SceneObject& wall = Box("Wall", Vector3(0.0f), Vector3(0.2f, 4.0f, 4.0f));
    // Wall and ball get the same bounciness, so their average is that value too.
    wall.GetComponent<BoxCollider>()->material = PhysicMaterial{0.0f, c.bounciness};
    // Half the wall, the ball's radius and a gap of 0.05.
    SceneObject& ball = Ball(Vector3(-0.1f - 0.27f - 0.05f, 0.0f, 0.0f));
    ball.GetComponent<SphereCollider>()->material = PhysicMaterial{0.0f, c.bounciness};
    auto* log = ball.AddComponent<ContactLog>();
    Rigidbody* body = ball.GetComponent<Rigidbody>();
    body->SetVelocity(Vector3(c.speed, 0.0f, 0.0f));
    // Time to cover 0.2 units, four times the gap, plus ten steps: 13 + 10 at speed 1.5, and 0 +
    // 10 at speed 90.
    Step(static_cast<int>(0.2f / c.speed / Time::fixedDeltaTime()) + 10);
    // The slack grows with speed but never reaches zero speed: the crawl must return at 0.45 give
    // or take 0.155.
    EXPECT_NEAR(body->velocity().x, -c.bounciness * c.speed, 0.07f * c.speed + 0.05f) << c.name;
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ImpactTest,
                         ::testing::Values(ImpactCase{"CrawlOffAWall", 1.5f, 0.3f},
                                           ImpactCase{"SlowOffRubber", 4.0f, 0.7f},
                                           ImpactCase{"BriskOffRubber", 20.0f, 0.7f},
                                           ImpactCase{"FastOffAWall", 90.0f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABallAtRestOnTheFloorStaysStill) {
    // Each step adds 1.96 of downward speed, which a bounciness of 0.9 would turn into visible
    // hopping if resting contacts bounced.
    Physics::SetGravity(Vector3(0.0f, -196.0f, 0.0f));
    SceneObject& floor = Box("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(10.0f, 1.0f, 10.0f));
    floor.GetComponent<BoxCollider>()->material = PhysicMaterial{0.3f, 0.9f};
    SceneObject& ball = Ball(Vector3(0.0f, 0.27f, 0.0f), true);
    ball.GetComponent<SphereCollider>()->material = PhysicMaterial{0.3f, 0.9f};
    Step(100);
    float fastest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Step();
        // Keeps the highest speed of 100 steps, as a single reading could catch the ball at the
        // top of a hop.
        fastest = std::max(fastest, glm::length(ball.GetComponent<Rigidbody>()->velocity()));
    }
    EXPECT_LT(fastest, 0.3f);
    EXPECT_NEAR(ball.transform().position().y, 0.27f, 0.01f);
}

}  // namespace
}  // namespace physics_test

/*
 * Checks which objects hear about a contact, what the hooks tell them, and what stops two
 * colliders from touching. ContactLog components sit on one or both sides of a contact, Step runs
 * the frames, and the logs are then compared as folded sequences, counts or single entries. The
 * later tests cover layer pairs, including a layer out of range, and a collider whose transform is
 * rescaled between steps.
 */
#include "PhysicsFixture.h"
#include "support/CaseName.h"

namespace physics_test {
namespace {

using Sequence = std::vector<std::string>;

// The two overlap while the ball's centre is between x = -0.77 and 0.77 (0.5 + 0.27), about eight
// steps at 0.2 per step, so Stay has time to repeat. Forty steps carry the ball on to x = 5, well
// clear of the sensor.
TEST_F(PhysicsTest, TriggerReportsEnterStayExitOnceEachToBothSides) {
    SceneObject& sensor = Box("Sensor", Vector3(0.0f), Vector3(1.0f));
    sensor.GetComponent<BoxCollider>()->isTrigger = true;
    ContactLog* sensorLog = sensor.AddComponent<ContactLog>();
    SceneObject& ball = Ball(Vector3(-3.0f, 0.0f, 0.0f));
    ContactLog* ballLog = ball.AddComponent<ContactLog>();
    Rigidbody* body = ball.GetComponent<Rigidbody>();
    body->SetVelocity(Vector3(20.0f, 0.0f, 0.0f));
    Step(40);

    const Sequence expected{"TriggerEnter", "TriggerStay", "TriggerExit"};
    EXPECT_EQ(sensorLog->Sequence(), expected);
    EXPECT_EQ(ballLog->Sequence(), expected);
    // Sequence folds repeats, so a doubled Enter or Exit would show up only in these counts.
    EXPECT_EQ(sensorLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(sensorLog->Count("TriggerExit"), 1);
    EXPECT_EQ(sensorLog->First("TriggerEnter")->other, ball.GetComponent<Collider>());
    EXPECT_EQ(ballLog->First("TriggerEnter")->other, sensor.GetComponent<Collider>());
    // A trigger pushes nothing.
    EXPECT_NEAR(body->velocity().x, 20.0f, 1e-4f);
}

TEST_F(PhysicsTest, ContactWithinOneStepIsStillReported) {
    SceneObject& wall = Box("Wall", Vector3(1.0f, 0.0f, 0.0f), Vector3(0.1f, 4.0f, 4.0f));
    wall.GetComponent<Collider>()->material.bounciness = 1.0f;
    ContactLog* wallLog = wall.AddComponent<ContactLog>();
    SceneObject& ball = Ball(Vector3(0.5f, 0.0f, 0.0f));
    ball.GetComponent<Collider>()->material.bounciness = 0.6f;
    ContactLog* ballLog = ball.AddComponent<ContactLog>();
    Rigidbody* body = ball.GetComponent<Rigidbody>();
    // The gap is 0.18: the ball reaches the wall and bounces back within the first step.
    body->SetVelocity(Vector3(50.0f, 0.0f, 0.0f));
    Step();
    // Back at the average bounciness of the two, 0.8.
    ASSERT_NEAR(body->velocity().x, -40.0f, 1.0f);
    // The ball touches the wall with its centre at 0.95 - 0.27 = 0.68. Below 0.63 it has already
    // left again when the step ends, so the contact existed only inside the step.
    ASSERT_LT(ball.transform().position().x, 0.95f - 0.27f - 0.05f);

    // An assert, since First returns null when the hook is absent and the next line dereferences
    // it.
    ASSERT_EQ(ballLog->Sequence(), Sequence{"CollisionEnter"});
    const Collision& hit = ballLog->First("CollisionEnter")->collision;
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider>());
    // The wall has no Rigidbody, so this is null, while object() still leads to the wall.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.object(), &wall);
    ASSERT_FALSE(hit.contacts.empty());
    // The normal points from the other collider toward the one that receives the hook: -x for the
    // ball here, +x for the wall below.
    EXPECT_NEAR(hit.contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.contacts[0].point.x, 0.95f, 0.02f);
    // Taken before the bounce: the wall approaches the ball at 50.
    EXPECT_NEAR(hit.relativeVelocity.x, -50.0f, 0.5f);

    ASSERT_EQ(wallLog->Sequence(), Sequence{"CollisionEnter"});
    const Collision& seen = wallLog->First("CollisionEnter")->collision;
    EXPECT_EQ(seen.rigidbody, body);
    EXPECT_NEAR(seen.contacts[0].normal.x, 1.0f, 1e-3f);
    // The other side's velocity minus the receiver's own: 50 - 0 for the wall, 0 - 50 for the ball
    // above.
    EXPECT_NEAR(seen.relativeVelocity.x, 50.0f, 0.5f);

    // Exit comes one step later, with no Stay between, because the two were no longer touching.
    Step();
    EXPECT_EQ(ballLog->Sequence(), (Sequence{"CollisionEnter", "CollisionExit"}));
    EXPECT_EQ(wallLog->Sequence(), (Sequence{"CollisionEnter", "CollisionExit"}));
    Step(5);
    // The raw size is checked because Sequence would hide repeated Exit entries.
    EXPECT_EQ(ballLog->entries.size(), 2u);
}

TEST_F(PhysicsTest, HooksReachTheBodyObjectOfAChildCollider) {
    SceneObject& floor = Box("Floor", Vector3(0.0f, -1.0f, 0.0f), Vector3(10.0f, 1.0f, 10.0f));
    ContactLog* floorLog = floor.AddComponent<ContactLog>();
    SceneObject& cart = app.scene().CreateObject("Cart");
    cart.transform().SetPosition(Vector3(0.0f, 0.3f, 0.0f));
    cart.AddComponent<Rigidbody>()->mass = 2.0f;
    ContactLog* cartLog = cart.AddComponent<ContactLog>();
    // The touching box comes second in the body, so it must be named by the contact itself.
    SceneObject& high = Box("High", Vector3(1.0f, 0.8f, 0.0f), Vector3(0.5f), &cart);
    ContactLog* highLog = high.AddComponent<ContactLog>();
    SceneObject& low = Box("Low", Vector3(0.0f, 0.05f, 0.0f), Vector3(0.5f), &cart);
    ContactLog* lowLog = low.AddComponent<ContactLog>();
    // The low box starts 0.3 above the floor, a fall of about 0.25 s at 9.81, so the remaining
    // steps of the 0.6 s leave time for Stay.
    Step(60);

    EXPECT_EQ(low.GetComponent<Collider>()->attachedRigidbody(), cart.GetComponent<Rigidbody>());
    EXPECT_EQ(floor.GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(lowLog->Sequence(), (Sequence{"CollisionEnter", "CollisionStay"}));
    // Sharing a body is not enough: the hooks go to the touching collider's object and to the
    // body's object, not to sibling colliders.
    EXPECT_TRUE(highLog->entries.empty());
    ASSERT_EQ(cartLog->Sequence(), (Sequence{"CollisionEnter", "CollisionStay"}));
    EXPECT_EQ(cartLog->entries.front().other, floor.GetComponent<Collider>());
    // Without this, an empty log would let the loop below pass without checking anything.
    ASSERT_NE(floorLog->First("CollisionEnter"), nullptr);
    for (const ContactLog::Entry& entry : floorLog->entries) {
        EXPECT_EQ(entry.other, low.GetComponent<Collider>());
        EXPECT_EQ(entry.collision.rigidbody, cart.GetComponent<Rigidbody>());
    }
    // Resting on the floor top (y = -0.5) with the low box's half height below it.
    EXPECT_NEAR(low.transform().position().y, -0.25f, 0.02f);
}

// Ways in which a wall stops touching the ball; undoing them makes it block again.
struct PassCase {
    const char* name;
    // Called with true to cut the wall off and with false to undo it. The lambdas below capture
    // nothing, which is what lets them convert to a plain function pointer.
    void (*cut)(PhysicsTest&, SceneObject& wall, bool cutOff);
};

class PassThroughTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {
protected:
    // Fires the ball at the wall from x = 0; returns where it is 0.2 s later.
    float Shoot(SceneObject& ball) {
        // Position and velocity are both set anew, because the second shot starts after the first
        // has carried the ball past the wall.
        ball.transform().SetPosition(Vector3(0.0f));
        ball.GetComponent<Rigidbody>()->SetVelocity(Vector3(20.0f, 0.0f, 0.0f));
        Step(20);
        return ball.transform().position().x;
    }
};

// Unhindered, the ball covers 20 * 0.2 = 4 units, past the wall at 2. Blocked, its centre can get
// no further than 2 - 0.1 - 0.27 = 1.63, just under the limit of 1.64 below.
TEST_P(PassThroughTest, WallCutOffIsPassedThroughAndBlocksOnceRestored) {
    SceneObject& wall = Box("Wall", Vector3(2.0f, 0.0f, 0.0f), Vector3(0.2f, 4.0f, 4.0f));
    // Layers 9 and 8 are the pair that the IgnoredLayers case switches off; keep them in step with
    // it.
    wall.SetLayer(9);
    SceneObject& ball = Ball(Vector3(0.0f));
    ball.SetLayer(8);
    ContactLog* log = ball.AddComponent<ContactLog>();
    GetParam().cut(*this, wall, true);
    EXPECT_GT(Shoot(ball), 3.0f);
    EXPECT_TRUE(log->entries.empty());

    GetParam().cut(*this, wall, false);
    EXPECT_LT(Shoot(ball), 2.0f - 0.1f - 0.26f);
    // The log was empty after the first shot, so this one Enter belongs to the second.
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, PassThroughTest,
    ::testing::Values(PassCase{"DisabledCollider",
                               [](PhysicsTest&, SceneObject& wall, bool cut) {
                                   wall.GetComponent<Collider>()->SetEnabled(!cut);
                               }},
                      PassCase{"InactiveObject", [](PhysicsTest&, SceneObject& wall,
                                                    bool cut) { wall.SetActive(!cut); }},
                      PassCase{"IgnoredLayers",
                               [](PhysicsTest&, SceneObject&, bool cut) {
                                   Physics::IgnoreLayerCollision(8, 9, cut);
                                   // Asked in the opposite order to the call above, since a pair
                                   // must read the same both ways. The next line checks that layer
                                   // 8 against itself is left alone.
                                   EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), cut);
                                   EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
                               }}),
    testsupport::CaseName{});

TEST_F(PhysicsTest, BadLayerIsReportedAndChangesNothing) {
    // Must exist before the call, so that it catches the error logged there.
    LogCapture capture;
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Physics.IgnoreLayerCollision: layers run 0 to 31, not 3 and 32"));
    // Layer 31 is the nearest valid one, so a 32 clamped into range would show here.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 31));
}

// The ray comes from z = 5 toward the box. Its face is at 0.5 at first, giving 4.5; tripling the
// depth moves the face to 1.5, giving 3.5. A collider kept at its old size would still answer 4.5.
TEST_F(PhysicsTest, RescaledColliderIsRebuilt) {
    SceneObject& plunger = Box("Plunger", Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f));
    plunger.AddComponent<Rigidbody>()->isKinematic = true;
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0.0f, 0.0f, 5.0f), -axis::kForward}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    plunger.transform().SetLocalScale(Vector3(1.0f, 1.0f, 3.0f));
    Step();
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0.0f, 0.0f, 5.0f), -axis::kForward}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test

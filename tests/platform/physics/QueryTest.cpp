/*
 * Checks what 3D and 2D ray queries hit, in what order, and which colliders they pass over. Each
 * fixture's constructor lays out a fixed row of targets, and the tests cast along or across it
 * with different masks, lengths and origins. The 3D tests run a Step after placing or moving
 * objects and before casting; the 2D tests cast without one.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    RaycastTest() {
        // Along +z: a trigger, then boxes on layers 0, 3, 0 and one on the ignore-ray layer.
        Box("Sensor", Vector3(0, 0, 2), Vector3(1)).GetComponent<Collider>()->isTrigger = true;
        near = &Box("Near", Vector3(0, 0, 5), Vector3(1));
        middle = &Box("Middle", Vector3(0, 0, 10), Vector3(1));
        middle->SetLayer(3);
        far = &Box("Far", Vector3(0, 0, 15), Vector3(1));
        // Nearer than all the others, with its face at z = 0.5, so any ray from the origin that
        // fails to skip its layer stops here first.
        Box("Hidden", Vector3(0, 0, 1), Vector3(1)).SetLayer(kIgnoreRaycastLayer);
        Step();
    }
    static Ray Forward() { return Ray{Vector3(0.0f), axis::kForward}; }

    SceneObject* near = nullptr;
    SceneObject* middle = nullptr;
    SceneObject* far = nullptr;
};

TEST_F(RaycastTest, FirstHitSkipsTriggersAndLayersOutsideTheMask) {
    RaycastHit hit;
    // The default mask passes over Hidden at 0.5, and the trigger at 1.5 does not count, which
    // leaves Near with its face at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(hit.object(), near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The mask holds one bit per layer, so 1 << 3 lets through layer 3 alone.
    ASSERT_TRUE(Physics::Raycast(Forward(), hit, kInfinity, 1 << 3));
    EXPECT_EQ(hit.object(), middle);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    // Half a unit short of Near's face.
    EXPECT_FALSE(Physics::Raycast(Forward(), hit, 4.0f));
    // From inside a box: the box is not hit.
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0, 0, 5), axis::kForward}, hit));
    // The ray began in the middle of Near and went on to the next box.
    EXPECT_EQ(hit.object(), middle);
    ASSERT_TRUE(Physics::Raycast(Forward(), hit, kInfinity, kAllLayers));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
}

TEST_F(RaycastTest, AllHitsComeNearestFirst) {
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Forward());
    // Five boxes lie on the ray, but the trigger and the one on the ignore-ray layer are left out.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object(), near);
    EXPECT_EQ(hits[1].object(), middle);
    EXPECT_EQ(hits[2].object(), far);
    EXPECT_NEAR(hits[2].distance, 14.5f, 1e-4f);
    // The length of 12 drops Far at 14.5 and the mask drops Middle on layer 3, so Near alone
    // remains.
    EXPECT_EQ(Physics::RaycastAll(Forward(), 12.0f, kDefaultRaycastLayers & ~(1 << 3)).size(), 1u);
}

TEST_F(RaycastTest, UnboundedRayKeepsItsPrecisionFarAway) {
    SceneObject& wall = Box("Wall", Vector3(0, 0, -800), Vector3(50, 50, 1));
    wall.AddComponent<Rigidbody>()->isKinematic = true;
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0.0f), -axis::kForward}, hit));
    EXPECT_EQ(hit.rigidbody, wall.GetComponent<Rigidbody>());
    // A tight tolerance for this distance: floats near 800 are about 0.00006 apart, so error from
    // scaling an endless ray would show.
    EXPECT_NEAR(hit.distance, 799.5f, 1e-3f);
    // Nothing lies above the origin, so a ray without a length limit must still end in a miss.
    EXPECT_FALSE(Physics::Raycast(Ray{Vector3(0.0f), axis::kUp}, hit));
}

TEST_F(RaycastTest, MovedStaticColliderIsFoundWhereItIs) {
    // Near's face is now at 11.5, behind Middle's at 9.5. If the query still saw the old place,
    // Near would come first at 4.5. The second move brings it back in front, at 2.5.
    near->transform().SetPosition(Vector3(0, 0, 12));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(hit.object(), middle);
    near->transform().SetPosition(Vector3(0, 0, 3));
    Step();
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(hit.object(), near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

// Front is closer, but the mask admits layer 4 alone. The filter must therefore work on each
// collider's own layer, and the hit must name Back's object together with the cart's body.
TEST_F(PhysicsTest, RaycastNamesTheChildColliderOfACompoundBody) {
    SceneObject& cart = app.scene().CreateObject("Cart");
    cart.AddComponent<Rigidbody>()->isKinematic = true;
    Box("Front", Vector3(0, 0, 5), Vector3(1), &cart);
    SceneObject& back = Box("Back", Vector3(0, 0, 8), Vector3(1), &cart);
    back.SetLayer(4);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0.0f), axis::kForward}, hit, kInfinity, 1 << 4));
    EXPECT_EQ(hit.object(), &back);
    EXPECT_EQ(hit.rigidbody, cart.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

class Raycast2DTest : public PhysicsTest {
protected:
    // A square with edges of √2 has a half diagonal of 1, so turned by 45 degrees it reaches from
    // x = 4 to 6. The circle's radius of 0.5 is doubled by the x scale, putting its near edge at x
    // = 9. The differing z values must not matter to 2D rays.
    Raycast2DTest() {
        box = &app.scene().CreateObject("Box");
        box->transform().SetPosition(Vector3(5, 0, 3));
        box->transform().SetRotation(math::AngleAxis(45.0f, Vector3(0, 0, 1)));
        box->AddComponent<BoxCollider2D>()->size = Vector2(std::sqrt(2.0f));
        circle = &app.scene().CreateObject("Circle");
        circle->transform().SetPosition(Vector3(10, 0, -2));
        circle->transform().SetLocalScale(Vector3(2, 1, 1));
        circle->AddComponent<CircleCollider2D>()->radius = 0.5f;
        circle->SetLayer(5);
    }
    SceneObject* box = nullptr;
    SceneObject* circle = nullptr;
};

TEST_F(Raycast2DTest, HitsTheNearestColliderInTheMask) {
    // The turned box is a diamond with its tip at x = 4.
    RaycastHit2D hit = Physics2D::Raycast(Vector2(0, 0), Vector2(3, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object(), box);
    // The direction was (3, 0), yet the distance comes out in world units and not in multiples of
    // that vector.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);

    hit = Physics2D::Raycast(Vector2(0, 0), Vector2(1, 0), kInfinity, 1 << 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object(), circle);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // A glancing ray on the diamond's face: normal at 45 degrees.
    hit = Physics2D::Raycast(Vector2(4.5f, -3.0f), Vector2(0, 1));
    ASSERT_TRUE(hit);
    // The lower left face runs from (4, 0) to (5, -1), so a ray going up at x = 4.5 meets it at y
    // = -0.5.
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.y, -std::sqrt(0.5f), 1e-4f);
}

TEST_F(Raycast2DTest, MissesBeyondTheDistanceAndSkipsDisabledColliders) {
    EXPECT_FALSE(Physics2D::Raycast(Vector2(0, 0), Vector2(1, 0), 3.5f));
    EXPECT_FALSE(Physics2D::Raycast(Vector2(0, 0), Vector2(0, 1)));
    // A direction of zero length counts as a miss.
    EXPECT_FALSE(Physics2D::Raycast(Vector2(0, 0), Vector2(0, 0)));
    box->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // With the box disabled the same ray goes on to the circle, and no Step is needed for the
    // change to count.
    const RaycastHit2D hit = Physics2D::Raycast(Vector2(0, 0), Vector2(1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object(), circle);
}

TEST_F(Raycast2DTest, OriginInsideHitsAtOnce) {
    // The origin is 0.54 from the centre, inside the scaled radius of 1 but outside the plain 0.5.
    // Unlike the 3D ray that starts in a box, this one reports the collider it starts in, with
    // distance 0 and a normal facing against the ray.
    const RaycastHit2D hit = Physics2D::Raycast(Vector2(10.5f, 0.2f), Vector2(0, 2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object(), circle);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace physics_test

/*
 * Checks the scene tree: delayed destruction, cloning, transforms, parenting, sibling order and
 * lookup. Tests build small trees through the fixture's scene and run a frame where teardown is
 * due, as destroyed objects and components live on until the end of a frame. After that, a Ref can
 * still be asked about them, while a plain reference is dead. Cloning works from the fields a
 * component lists in Reflect; references within the copied subtree are turned to the copies, and
 * those leading outside stay as they are. The Euler tests need no scene and call math directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "support/CaseName.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

class Marker : public Component {
public:
    static constexpr std::string_view kTypeName = "Marker";
    static void Reflect(TypeBuilder<Marker>& t) { t.Field("id", &Marker::id); }
    int id = 0;
};

class SceneTest : public CoreTest {};

TEST_F(SceneTest, DestroyedObjectStaysReachableUntilTheEndOfTheFrame) {
    SceneObject& ball = scene().CreateObject("Ball");
    SceneObject& light = scene().CreateObject("Light", &ball);
    Marker& marker = *light.AddComponent<Marker>();
    // Each Ref is made while its target lives and later reports the loss, where the plain
    // references above would dangle.
    const Ref<SceneObject> ballRef(&ball);
    const Ref<SceneObject> lightRef(&light);
    const Ref<Marker> markerRef(&marker);
    Frames(1);

    // Marks the whole subtree, but lookup and the Refs go on answering until the frame ends.
    scene().Destroy(ball);
    EXPECT_TRUE(ball.destroyPending());
    EXPECT_TRUE(light.destroyPending());
    EXPECT_EQ(ballRef.get(), &ball);
    EXPECT_EQ(scene().Find("Ball/Light"), &light);
    EXPECT_EQ(light.GetComponent<Marker>(), &marker);

    Frames(1);
    EXPECT_FALSE(ballRef);
    EXPECT_FALSE(lightRef);
    EXPECT_FALSE(markerRef);
    // assigned() tells a Ref that was set and lost its target from one that was never set.
    EXPECT_TRUE(ballRef.assigned());
    EXPECT_EQ(scene().Find("Ball"), nullptr);
    EXPECT_EQ(scene().rootCount(), 0u);
}

TEST_F(SceneTest, DestroyedComponentIsHiddenAtOnceAndGoneAfterTheFrame) {
    SceneObject& object = scene().CreateObject("A");
    Marker& marker = *object.AddComponent<Marker>();
    const Ref<Marker> ref(&marker);
    scene().Destroy(marker);
    // Unlike a pending object, which Find still returns, a pending component drops out of
    // GetComponent at once, while the Ref still reaches it.
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.componentCount(), 0u);
}

// Destroys `victim` from its own OnDestroy: teardown may schedule more teardown.
class Chain : public Component {
public:
    static constexpr std::string_view kTypeName = "Chain";
    void OnDestroy() override {
        Journal().push_back(object().name() + ".OnDestroy");
        // The Ref gives null once the victim is gone, so the hook never touches a freed object.
        if (SceneObject* next = victim.get()) scene().Destroy(*next);
    }
    Ref<SceneObject> victim;
};

// The queue starts as A, C. A's hook adds B behind them; C's names A and B's names C, both already
// scheduled or gone, so nothing runs twice and the cycle ends.
TEST_F(SceneTest, DestroyFromOnDestroyRunsInTheSameFlush) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B");
    SceneObject& c = scene().CreateObject("C");
    a.AddComponent<Chain>()->victim = &b;
    b.AddComponent<Chain>()->victim = &c;
    c.AddComponent<Chain>()->victim = &a;
    scene().Destroy(a);
    scene().Destroy(c);
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"A.OnDestroy", "C.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(scene().rootCount(), 0u);
}

// A nested record with a reference, as camera settings hold.
struct Aim {
    static constexpr std::string_view kTypeName = "Aim";
    // Aim is a plain record, not a component; listing its fields lets cloning reach the reference
    // nested inside.
    static void Reflect(TypeBuilder<Aim>& t) {
        t.Field("distance", &Aim::distance).Field("target", &Aim::target);
    }
    float distance = 0.0f;
    Ref<SceneObject> target;
};

// Covers the kinds of field the clone tests need: plain values, lists, a nested record, references
// to objects and components, and an event.
class Holder : public Component {
public:
    static constexpr std::string_view kTypeName = "Holder";
    // A clone gets the fields listed here, so a new field that should be copied needs its own
    // line. Hit is registered by name because the event listener calls it that way.
    static void Reflect(TypeBuilder<Holder>& t) {
        t.Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Field("tint", &Holder::tint)
            .Field("steps", &Holder::steps)
            .Field("aim", &Holder::aim)
            .Field("aims", &Holder::aims)
            .Field("self", &Holder::self)
            .Field("child", &Holder::child)
            .Field("outside", &Holder::outside)
            .Field("peer", &Holder::peer)
            .Field("targets", &Holder::targets)
            .Field("peers", &Holder::peers)
            .Field("onHit", &Holder::onHit)
            .Operation("Hit", &Holder::Hit);
    }
    void Awake() override { ++awakes; }
    void Hit() { ++hits; }

    int count = 0;
    float speed = 0.0f;
    std::string label;
    Vector3 offset{0.0f};
    Color tint{1.0f};
    std::vector<int> steps;
    Aim aim;
    std::vector<Aim> aims;
    // self, child and peer get targets inside the cloned subtree, outside gets one beyond it, and
    // targets mixes the two.
    Ref<SceneObject> self;
    Ref<SceneObject> child;
    Ref<SceneObject> outside;
    Ref<Holder> peer;
    std::vector<Ref<SceneObject>> targets;
    std::vector<Ref<Holder>> peers;
    WiredEvent<> onHit;
    // Not reflected: clones leave it at its default.
    int scratch = 0;
    int awakes = 0;
    int hits = 0;
};

// Builds a template, Ball with a child Light, and a Table outside it, and fills the Holder on Ball
// with values that differ from the defaults.
class CloneTest : public CoreTest {
protected:
    CloneTest()
        : table(scene().CreateObject("Table")),
          ball(scene().CreateTemplate("Ball")),
          light(scene().CreateObject("Light", &ball)),
          root(*ball.AddComponent<Holder>()),
          lamp(*light.AddComponent<Holder>()) {
        ball.SetTag("Ball");
        ball.SetLayer(8);
        ball.transform().SetLocalScale(Vector3(0.5f));
        light.transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        root.count = 7;
        root.speed = 2.5f;
        root.label = "moo";
        root.offset = Vector3(1.0f, 2.0f, 3.0f);
        root.tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
        root.steps = {1, 2, 3};
        root.aim = {4.0f, Ref<SceneObject>(&light)};
        root.aims = {{1.0f, Ref<SceneObject>(&table)}, {2.0f, Ref<SceneObject>(&light)}};
        root.self = &ball;
        root.child = &light;
        root.outside = &table;
        root.peer = &lamp;
        root.targets = {Ref<SceneObject>(&light), Ref<SceneObject>(&table)};
        root.peers = {Ref<Holder>(&lamp), Ref<Holder>(&root)};
        // The listener names its target object, the component type and the method; it holds no
        // pointer to lamp. Turning the clone's copy to the new Light is thus enough to reach the
        // new Holder.
        root.onHit.AddPersistentListener({Ref<SceneObject>(&light),
                                          &TypeOf<Holder>(),
                                          Name("Hit"),
                                          PersistentListener::Mode::None,
                                          {}});
        root.scratch = 99;
        lamp.SetEnabled(false);
    }

    // Members are initialised in this order, whatever the constructor's list says: Light needs
    // ball as its parent, and the two Holders need the objects they sit on.
    SceneObject& table;
    SceneObject& ball;
    SceneObject& light;
    Holder& root;
    Holder& lamp;
};

TEST_F(CloneTest, TemplateNeverRuns) {
    // Adding to a template runs no Awake, though the same call on an active scene object does.
    ball.AddComponent<Probe>();
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(root.awakes, 0);
    EXPECT_EQ(scene().Find("Ball"), nullptr);
}

TEST_F(CloneTest, CloneCopiesEveryReflectedFieldAndObjectSetting) {
    SceneObject& copy = scene().Instantiate(ball);
    EXPECT_EQ(copy.name(), "Ball(Clone)");
    EXPECT_EQ(copy.tag(), "Ball");
    EXPECT_EQ(copy.layer(), 8);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.transform().localScale(), Vector3(0.5f));
    ASSERT_EQ(copy.childCount(), 1u);
    SceneObject& copyLight = copy.child(0);
    EXPECT_EQ(copyLight.name(), "Light");
    EXPECT_EQ(copyLight.transform().localPosition(), Vector3(0.0f, 1.0f, 0.0f));

    const Holder& h = *copy.GetComponent<Holder>();
    EXPECT_NE(&h, &root);
    EXPECT_EQ(h.count, 7);
    EXPECT_EQ(h.speed, 2.5f);
    EXPECT_EQ(h.label, "moo");
    EXPECT_EQ(h.offset, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(h.tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(h.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h.aim.distance, 4.0f);
    ASSERT_EQ(h.aims.size(), 2u);
    EXPECT_EQ(h.aims[1].distance, 2.0f);
    EXPECT_EQ(h.scratch, 0);
    // Instantiate wakes the copy before it returns, as no frame has run. The count is not
    // reflected, so this 1 is the clone's own.
    EXPECT_EQ(h.awakes, 1);
    EXPECT_FALSE(copyLight.GetComponent<Holder>()->enabled());
    EXPECT_EQ(root.awakes, 0);
}

TEST_F(CloneTest, ReferencesInsideTheSubtreePointAtTheCopies) {
    SceneObject& copy = scene().Instantiate(ball);
    SceneObject& copyLight = copy.child(0);
    Holder& copyLamp = *copyLight.GetComponent<Holder>();
    Holder& h = *copy.GetComponent<Holder>();

    EXPECT_EQ(h.self.get(), &copy);
    EXPECT_EQ(h.child.get(), &copyLight);
    EXPECT_EQ(h.peer.get(), &copyLamp);
    EXPECT_EQ(h.aim.target.get(), &copyLight);
    // Table is not part of the copied subtree, so the reference is kept as it was.
    EXPECT_EQ(h.aims[0].target.get(), &table);
    EXPECT_EQ(h.aims[1].target.get(), &copyLight);
    ASSERT_EQ(h.targets.size(), 2u);
    EXPECT_EQ(h.targets[0].get(), &copyLight);
    EXPECT_EQ(h.targets[1].get(), &table);
    ASSERT_EQ(h.peers.size(), 2u);
    EXPECT_EQ(h.peers[0].get(), &copyLamp);
    EXPECT_EQ(h.peers[1].get(), &h);
    EXPECT_EQ(h.outside.get(), &table);
    ASSERT_EQ(h.onHit.persistentListeners().size(), 1u);
    EXPECT_EQ(h.onHit.persistentListeners()[0].target.get(), &copyLight);

    // The originals are untouched.
    EXPECT_EQ(root.child.get(), &light);
    EXPECT_EQ(root.peer.get(), &lamp);

    // copyLamp is disabled, like the original, and still gets the call: a listener does not depend
    // on the enabled flag.
    h.onHit.Invoke();
    EXPECT_EQ(copyLamp.hits, 1);
    EXPECT_EQ(lamp.hits, 0);
}

TEST_F(CloneTest, CloneOfASceneObjectAndPlacedClones) {
    SceneObject& first = scene().Instantiate(ball);
    // The source is a live scene object this time. Its name gets the suffix again, and references
    // lead to the second copy's own child, not to the first's.
    SceneObject& second = scene().Instantiate(first, &table);
    EXPECT_EQ(second.name(), "Ball(Clone)(Clone)");
    EXPECT_EQ(second.parent(), &table);
    EXPECT_EQ(second.GetComponent<Holder>()->child.get(), &second.child(0));

    // Moving the parent separates world from local: placed at world x = 1 under a parent at x =
    // 10, the clone needs local x = -9. Read as local, the position would put it at x = 11.
    table.transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    SceneObject& placed = scene().Instantiate(ball, Vector3(1.0f, 2.0f, 3.0f),
                                              math::Euler(Vector3(0.0f, 90.0f, 0.0f)), &table);
    const Vector3 world = placed.transform().position();
    EXPECT_NEAR(world.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    EXPECT_LT(math::Angle(placed.transform().rotation(), math::Euler(Vector3(0.0f, 90.0f, 0.0f))),
              0.01f);
}

TEST_F(CloneTest, CloneStartsInTheNextFrame) {
    ball.AddComponent<Probe>();
    scene().Instantiate(ball);
    EXPECT_EQ(Journal(), (Lines{"Ball(Clone).Awake", "Ball(Clone).OnEnable"}));
    Frames(1);
    EXPECT_EQ(JournalOf("Ball(Clone).Start").size(), 1u);
}

// Transform and hierarchy.

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    return glm::length(a - b) <= tolerance;
}

struct EulerCase {
    const char* name;
    Vector3 degrees;
};

class EulerRoundTripTest : public ::testing::TestWithParam<EulerCase> {};

// Compares rotations rather than angles, as different triples can describe the same turn: 180, 0,
// 0 equals 0, 180, 180.
TEST_P(EulerRoundTripTest, AnglesGiveBackTheSameRotation) {
    const Quaternion q = math::Euler(GetParam().degrees);
    const Vector3 back = math::EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(math::Angle(math::Euler(back), q), 0.02f)
        << "back: " << back.x << ", " << back.y << ", " << back.z;
}

// At a pitch of 90 or -90, yaw and roll turn about the same axis, so StraightUp and StraightDown
// cannot recover both. NearUp and NearDown sit close to that point, where rounding weighs heavily.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTripTest,
    ::testing::Values(
        EulerCase{"Identity", {0, 0, 0}}, EulerCase{"Pitch", {30, 0, 0}},
        EulerCase{"Yaw", {0, 45, 0}}, EulerCase{"Roll", {0, 0, 60}},
        EulerCase{"AllThree", {10, 20, 30}}, EulerCase{"NegativeAndWide", {-30, 200, -45}},
        EulerCase{"SteepPitch", {80, -170, 15}}, EulerCase{"NearUp", {89.5f, 30, 40}},
        EulerCase{"NearDown", {-89.7f, 10, 70}}, EulerCase{"StraightUp", {90, 30, 0}},
        EulerCase{"StraightDown", {-90, 0, 25}}, EulerCase{"WideYawAndPitch", {270, 90, 0}},
        EulerCase{"Upturned", {180, 0, 0}}, EulerCase{"AlmostFullRoll", {0, 0, 359.99f}}),
    testsupport::CaseName{});

// With pitch below 90 or above 270 and the other two in [0, 360), the triple is unique. Near
// compares plain numbers, so 359.99 in place of 0 would fail although the rotation is almost the
// same.
TEST(EulerTest, CanonicalAnglesComeBackUnchanged) {
    for (const Vector3& degrees :
         {Vector3(10, 20, 30), Vector3(350, 100, 200), Vector3(45, 359, 1), Vector3(0, 0, 0)}) {
        EXPECT_TRUE(Near(math::EulerAngles(math::Euler(degrees)), degrees, 1e-2f))
            << degrees.x << ", " << degrees.y << ", " << degrees.z;
    }
}

struct AxisCase {
    const char* name;
    Vector3 degrees;
    Vector3 axis;
    Vector3 expected;
};

class EulerOrderTest : public ::testing::TestWithParam<AxisCase> {};

// The one-axis cases fix the sign of a turn, the two-axis cases the order. With pitch before roll,
// RollBeforePitch would give up instead of forward; with yaw before pitch, PitchBeforeYaw would
// give right instead of down.
TEST_P(EulerOrderTest, ZThenXThenY) {
    const AxisCase& c = GetParam();
    EXPECT_TRUE(Near(math::Euler(c.degrees) * c.axis, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Axes, EulerOrderTest,
    ::testing::Values(AxisCase{"YawTurnsForwardRight", {0, 90, 0}, axis::kForward, axis::kRight},
                      AxisCase{"NegativePitchLooksUp", {-90, 0, 0}, axis::kForward, axis::kUp},
                      AxisCase{"RollTurnsRightUp", {0, 0, 90}, axis::kRight, axis::kUp},
                      // Z first takes right to up, then X takes up to forward.
                      AxisCase{"RollBeforePitch", {90, 0, 90}, axis::kRight, axis::kForward},
                      // X first takes forward to down, then Y leaves it.
                      AxisCase{"PitchBeforeYaw", {90, 90, 0}, axis::kForward, -axis::kUp}),
    testsupport::CaseName{});

TEST_F(SceneTest, DirectionsFollowTheWorldRotation) {
    SceneObject& parent = scene().CreateObject("P");
    SceneObject& child = scene().CreateObject("C", &parent);
    parent.transform().SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    child.transform().SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
    // Child looks up; its up then points backward in the parent, which is world -x.
    EXPECT_TRUE(Near(child.transform().forward(), axis::kUp));
    EXPECT_TRUE(Near(child.transform().right(), axis::kForward * -1.0f));
    EXPECT_TRUE(Near(child.transform().up(), -axis::kRight));
    // Pitch -90 reads as 270. Yaw and roll share an axis there, and the whole turn is reported as
    // yaw, with roll 0.
    EXPECT_TRUE(Near(child.transform().eulerAngles(), Vector3(270.0f, 90.0f, 0.0f), 1e-2f));

    // LookAt takes a world point, here 5 behind, so the local rotation has to allow for the
    // parent's yaw.
    child.transform().LookAt(child.transform().position() + Vector3(0.0f, 0.0f, -5.0f));
    EXPECT_TRUE(Near(child.transform().forward(), -axis::kForward));
    EXPECT_TRUE(Near(child.transform().up(), axis::kUp));
}

struct ParentCase {
    const char* name;
    Vector3 parentScale;
};

class SetParentTest : public CoreTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(SetParentTest, KeepsWorldPlacementOrLocalValues) {
    SceneObject& parent = scene().CreateObject("P");
    parent.transform().SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    parent.transform().SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    parent.transform().SetLocalScale(GetParam().parentScale);
    SceneObject& kept = scene().CreateObject("Kept");
    SceneObject& moved = scene().CreateObject("Moved");
    for (SceneObject* object : {&kept, &moved}) {
        object->transform().SetLocalPosition(Vector3(5.0f, 0.0f, 1.0f));
        object->transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 30.0f));
        object->transform().SetLocalScale(Vector3(2.0f));
    }

    // true keeps the world placement, so the local values are recomputed: under a parent scaled by
    // 2, a world scale of 2 needs a local scale of 1.
    kept.SetParent(&parent, true);
    EXPECT_EQ(kept.parent(), &parent);
    EXPECT_TRUE(Near(kept.transform().position(), Vector3(5.0f, 0.0f, 1.0f)));
    EXPECT_LT(math::Angle(kept.transform().rotation(), math::Euler(Vector3(0.0f, 0.0f, 30.0f))),
              0.01f);
    EXPECT_TRUE(Near(kept.transform().lossyScale(), Vector3(2.0f)));

    // false keeps the local values, so the object moves in the world. With the Uniform parent, (5,
    // 0, 1) scales to (10, 0, 2), turns to (2, 0, -10) and shifts to (3, 2, -7).
    moved.SetParent(&parent, false);
    EXPECT_TRUE(Near(moved.transform().localPosition(), Vector3(5.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(Near(moved.transform().localScale(), Vector3(2.0f)));
    EXPECT_TRUE(Near(moved.transform().position(),
                     parent.transform().TransformPoint(Vector3(5.0f, 0.0f, 1.0f))));

    // A root's local values are its world values, so the round trip must end where it began.
    kept.SetParent(nullptr, true);
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_TRUE(Near(kept.transform().localPosition(), Vector3(5.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(Near(kept.transform().localScale(), Vector3(2.0f)));
}

// Both scales keep right angles, so position, rotation and scale can express the result exactly;
// an uneven scale would shear the turned child.
INSTANTIATE_TEST_SUITE_P(Scales, SetParentTest,
                         ::testing::Values(ParentCase{"Uniform", Vector3(2.0f)},
                                           ParentCase{"Mirrored", Vector3(-1.0f, 1.0f, 1.0f)}),
                         testsupport::CaseName{});

TEST_F(SceneTest, ParentingUnderADescendantIsRefused) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B", &a);
    // Has to exist before the calls to count their errors: one for the descendant, one for the
    // object itself.
    LogCapture log;
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(SceneTest, ParentingUnderAnInactiveObjectDeactivates) {
    SceneObject& off = scene().CreateObject("Off");
    off.SetActive(false);
    SceneObject& object = scene().CreateObject("A");
    object.AddComponent<Probe>();
    // The object is already awake and enabled, so losing its active state raises OnDisable. Its
    // own flag stays set, and the parent alone holds it back.
    object.SetParent(&off);
    EXPECT_FALSE(object.activeInHierarchy());
    EXPECT_TRUE(object.activeSelf());
    EXPECT_EQ(JournalOf("A.OnDisable").size(), 1u);
}

struct SiblingCase {
    const char* name;
    int requested;
    int expected;
};

class SiblingTest : public CoreTest, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingTest, SiblingIndexIsClamped) {
    SceneObject& parent = scene().CreateObject("P");
    for (const char* name : {"A", "B", "C", "D"}) scene().CreateObject(name, &parent);
    SceneObject& b = parent.child(1);
    // The index is the final position among the siblings, and the other three keep their order: 2
    // gives ACBD, and 99 stops at ACDB.
    b.SetSiblingIndex(GetParam().requested);
    EXPECT_EQ(b.GetSiblingIndex(), GetParam().expected);
    EXPECT_EQ(&parent.child(static_cast<std::size_t>(GetParam().expected)), &b);
    std::string order;
    for (std::size_t i = 0; i < parent.childCount(); ++i) order += parent.child(i).name();
    std::string expected = "ACD";
    expected.insert(static_cast<std::size_t>(GetParam().expected), "B");
    EXPECT_EQ(order, expected);
}

INSTANTIATE_TEST_SUITE_P(Indices, SiblingTest,
                         ::testing::Values(SiblingCase{"Negative", -5, 0},
                                           SiblingCase{"First", 0, 0}, SiblingCase{"Second", 1, 1},
                                           SiblingCase{"Third", 2, 2}, SiblingCase{"Last", 3, 3},
                                           SiblingCase{"PastTheEnd", 99, 3}),
                         testsupport::CaseName{});

TEST_F(SceneTest, FirstAndLastSiblingAndRootOrder) {
    SceneObject& a = scene().CreateObject("A");
    SceneObject& b = scene().CreateObject("B");
    SceneObject& c = scene().CreateObject("C");
    // A, B, C becomes C, A, B, and moving A last then gives C, B, A. Roots are ordered like
    // children.
    c.SetAsFirstSibling();
    a.SetAsLastSibling();
    EXPECT_EQ(&scene().root(0), &c);
    EXPECT_EQ(&scene().root(1), &b);
    EXPECT_EQ(&scene().root(2), &a);
}

struct LayerCase {
    const char* name;
    int requested;
    int expected;
};

class LayerTest : public CoreTest, public ::testing::WithParamInterface<LayerCase> {};

// Values outside the range move to the nearest end: 32 becomes 31 and does not wrap to 0.
TEST_P(LayerTest, LayerIsClampedIntoZeroToThirtyOne) {
    SceneObject& object = scene().CreateObject("A");
    object.SetLayer(GetParam().requested);
    EXPECT_EQ(object.layer(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerTest,
                         ::testing::Values(LayerCase{"Negative", -1, 0}, LayerCase{"Zero", 0, 0},
                                           LayerCase{"Nine", 9, 9}, LayerCase{"ThirtyOne", 31, 31},
                                           LayerCase{"ThirtyTwo", 32, 31},
                                           LayerCase{"Thousand", 1000, 31}),
                         testsupport::CaseName{});

TEST_F(SceneTest, FindWithTagReturnsOnlyActiveObjects) {
    SceneObject& hiddenParent = scene().CreateObject("HiddenParent");
    scene().CreateObject("Under", &hiddenParent).SetTag("Ball");
    hiddenParent.SetActive(false);
    SceneObject& off = scene().CreateObject("Off");
    off.SetTag("Ball");
    off.SetActive(false);
    SceneObject& holder = scene().CreateObject("Holder");
    SceneObject& on = scene().CreateObject("On", &holder);
    on.SetTag("Ball");
    SceneObject& other = scene().CreateObject("Other");
    other.SetTag("Ball");

    // Under is skipped although its own flag is on, because its parent is inactive.
    EXPECT_EQ(scene().FindWithTag("Ball"), &on);
    EXPECT_EQ(scene().FindAllWithTag("Ball"), (std::vector<SceneObject*>{&on, &other}));
    on.SetActive(false);
    other.SetActive(false);
    EXPECT_EQ(scene().FindWithTag("Ball"), nullptr);
    // New objects carry the tag Untagged. HiddenParent has it too but is inactive, so Holder is
    // the first match.
    EXPECT_EQ(scene().FindWithTag("Untagged"), &holder);
}

TEST_F(SceneTest, FindByPathReachesInactiveObjects) {
    SceneObject& table = scene().CreateObject("Table");
    SceneObject& flippers = scene().CreateObject("Flippers", &table);
    SceneObject& left = scene().CreateObject("Left", &flippers);
    // Left becomes inactive through its parent, and a path still reaches it, unlike a search by
    // tag.
    flippers.SetActive(false);
    EXPECT_EQ(scene().Find("Table/Flippers/Left"), &left);
    EXPECT_EQ(table.Find("Flippers/Left"), &left);
    EXPECT_EQ(scene().Find("Table/Flippers/Right"), nullptr);
    // A scene path starts at a root, so a bare child name finds nothing; an object's own Find
    // starts at its children.
    EXPECT_EQ(scene().Find("Flippers"), nullptr);
    EXPECT_EQ(left.Path(), "Table/Flippers/Left");
}

TEST_F(SceneTest, ComponentsInChildrenAndInParent) {
    SceneObject& root = scene().CreateObject("Root");
    SceneObject& a = scene().CreateObject("A", &root);
    SceneObject& a1 = scene().CreateObject("A1", &a);
    SceneObject& b = scene().CreateObject("B", &root);
    Marker& onA1 = *a1.AddComponent<Marker>();
    Marker& onB = *b.AddComponent<Marker>();
    Marker& onRoot = *root.AddComponent<Marker>();

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onRoot);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), &onA1);
    // Depth first, parent before children: the Marker on A1 comes before the one on B, which sits
    // a level higher. They were added in the order A1, B, Root, so this is not the order of
    // creation.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&onRoot, &onA1, &onB}));
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&onRoot, &onB}));
    // The search skips inactive objects, even the one it starts at, unless the flag asks for them.
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(true), &onA1);
    EXPECT_EQ(scene().FindComponents<Marker>(true).size(), 3u);

    // The upward search starts at the object itself, and finds the Marker on A1 although A1 is
    // inactive through A.
    EXPECT_EQ(a1.GetComponentInParent<Marker>(), &onA1);
    EXPECT_EQ(a.GetComponentInParent<Marker>(), &onRoot);
    EXPECT_EQ(b.GetComponentInParent<Probe>(), nullptr);
}

}  // namespace
}  // namespace platform::test

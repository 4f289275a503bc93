/*
 * Checks two devices that report contacts, mostly by calling their contact handlers directly and
 * once by letting the physics engine produce the contact. The fixture puts a pin and a bell on the
 * table and a striker beside them, and listeners count what each device reports. The pin reports
 * once per game, while the bell reports each strike as long as it has its sound.
 */
#include <gtest/gtest.h>

#include "devices/PinScript.h"
#include "devices/ServiceBellScript.h"
#include "table/TableFixture.h"
#include "table/TableTestSupport.h"

namespace game::testing {
namespace {

class PinAndBellTest : public TableFixture {
protected:
    void SetUp() override {
        platform::SceneObject& other = runtime_.scene().CreateObject("Striker");
        striker = other.AddComponent<platform::SphereCollider>();
        body = other.AddComponent<platform::Rigidbody>();
        pin = runtime_.scene().CreateObject("Pin", table).AddComponent<PinScript>();
        pin->pinHitEvent.AddListener([this] { ++pinHits; });
        platform::SceneObject& bellObject = runtime_.scene().CreateObject("Bell", table);
        bell = bellObject.AddComponent<ServiceBellScript>();
        bell->audioHit = AddSound(bellObject, "BellRing");
        bell->serviceEvent.AddListener([this] { ++rings; });
        RunFrame();
    }

    platform::SphereCollider* striker = nullptr;
    platform::Rigidbody* body = nullptr;
    PinScript* pin = nullptr;
    ServiceBellScript* bell = nullptr;
    int pinHits = 0;
    int rings = 0;
};

TEST_F(PinAndBellTest, PinReportsItsFirstHitOfEachGame) {
    pin->OnCollisionEnter(ContactWith(striker, body));
    // Collision and trigger contacts share one hit state, so these three contacts count as one.
    pin->OnTriggerEnter(*striker);
    pin->OnCollisionEnter(ContactWith(striker, body));
    EXPECT_EQ(pinHits, 1);
    EXPECT_TRUE(pin->isHit());
    RunSeconds(4.1f);  // the table's first new game
    ASSERT_EQ(probe->newGames, 1);
    EXPECT_FALSE(pin->isHit());
    pin->OnTriggerEnter(*striker);
    EXPECT_EQ(pinHits, 2);
}

TEST_F(PinAndBellTest, BellRingsAndReportsEveryStrike) {
    bell->OnCollisionEnter(ContactWith(striker, body));
    bell->OnCollisionEnter(ContactWith(striker, body));
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(PlaysOf("BellRing"), 2);
}

TEST_F(PinAndBellTest, BellWithoutItsRingStaysSilentAndReportsNothing) {
    // A missing sound stops the event as well, not just the ring.
    bell->audioHit = nullptr;
    bell->OnCollisionEnter(ContactWith(striker, body));
    EXPECT_EQ(rings, 0);
    EXPECT_EQ(PlaysOf("BellRing"), 0);
}

// A ball rolled into a real pin: the physics contact reaches the pin once.
TEST_F(PinAndBellTest, ABallRolledIntoThePinHitsIt) {
    platform::SceneObject& target = pin->object();
    target.transform().SetPosition({0.0f, 50.0f, 0.0f});
    target.AddComponent<platform::BoxCollider>()->size = {1.0f, 1.0f, 0.2f};
    striker->object().transform().SetPosition({0.0f, 50.0f, -2.0f});
    // Without gravity the striker stays level with the pin at height 50.
    body->useGravity = false;
    body->SetVelocity({0.0f, 0.0f, 5.0f});
    // The striker covers the gap of under 2 units at 5 units/s in less than 0.4 s. The run ends
    // before the first new game, which would let the pin report again.
    RunSeconds(1.0f);
    EXPECT_EQ(pinHits, 1);
}

}  // namespace
}  // namespace game::testing

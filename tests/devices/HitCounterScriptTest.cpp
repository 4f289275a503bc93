/*
 * Drives a hit counter on a simulated table and checks when its event fires. The fixture creates
 * the counter, stores the time of each event in a vector and lets the table's first new game pass;
 * the tests then send requests through Hit, run simulated time, and read the vector and the count.
 * A parameterised suite on the same fixture covers targets that the requests do not meet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "devices/HitCounterScript.h"
#include "support/CaseName.h"
#include "table/TableFixture.h"

namespace game::testing {
namespace {

class HitCounterScriptTest : public TableFixture {
protected:
    void SetUp() override {
        counter = runtime_.scene().CreateObject("Counter", table).AddComponent<HitCounterScript>();
        counter->hitCounterEvent.AddListener([this] { fired.push_back(platform::Time::time()); });
        // A new game sets the count back to zero, so it has to be over before a test sends its
        // first request.
        RunSeconds(4.1f);  // the table's first new game
    }
    // DecreaseCounter raises the count despite its name: four calls give a count of 4.
    void Hit(int times) {
        for (int i = 0; i < times; ++i) counter->DecreaseCounter();
    }

    HitCounterScript* counter = nullptr;
    std::vector<double> fired;
};

TEST_F(HitCounterScriptTest, FiresOnceThreeSecondsAfterTheTargetAndCountsAgainFromZero) {
    Hit(2);
    RunSeconds(5.0f);
    EXPECT_TRUE(fired.empty());
    Hit(1);
    const double reached = platform::Time::time();
    RunSeconds(1.0f);
    Hit(1);  // during the wait: counts, schedules nothing
    EXPECT_EQ(counter->count(), 4);
    // 1.0 + 1.9 s is 2.9 s after the target was reached, just short of the wait; the next 0.2 s
    // takes it to 3.1 s.
    RunSeconds(1.9f);
    EXPECT_TRUE(fired.empty());
    RunSeconds(0.2f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0] - reached, 3.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(counter->count(), 0) << "the extra request is dropped with the count";
    RunSeconds(5.0f);
    EXPECT_EQ(fired.size(), 1u);

    Hit(3);
    RunSeconds(3.1f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(HitCounterScriptTest, WaitsThreeSecondsOfScaledTime) {
    platform::Time::SetTimeScale(0.5f);
    Hit(3);
    // At half speed, 5.9 s gives 2.95 s of scaled time and 0.2 s more gives 3.05 s.
    RunSeconds(5.9f);
    EXPECT_TRUE(fired.empty());
    RunSeconds(0.2f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(HitCounterScriptTest, PauseHoldsThePendingEvent) {
    Hit(3);
    pinball->PauseGame(true);
    RunSeconds(5.0f);
    EXPECT_TRUE(fired.empty());
    pinball->PauseGame(false);
    RunSeconds(3.1f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(HitCounterScriptTest, ResetAndNewGameStartTheCountAgain) {
    Hit(2);
    counter->ResetHitCount();
    // Without the reset, the first request here would be the third and would start the wait.
    Hit(2);
    RunSeconds(3.5f);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(counter->count(), 2);
    pinball->NewGame();
    EXPECT_EQ(counter->count(), 0);
    Hit(3);
    RunSeconds(3.1f);
    EXPECT_EQ(fired.size(), 1u);
}

struct TargetCase {
    const char* name;
    int eventCount;
    int requests;
};

class HitCounterTargetTest : public HitCounterScriptTest,
                             public ::testing::WithParamInterface<TargetCase> {};

// The count is compared for equality only: a target it never meets never fires, and one it
// passes is not met again until the count starts over.
TEST_P(HitCounterTargetTest, NeverFires) {
    counter->eventCount = GetParam().eventCount;
    Hit(GetParam().requests);
    RunSeconds(4.0f);
    EXPECT_TRUE(fired.empty());
}

// Five requests count from 1 to 5 and so never equal 0 or -2; three requests stop one short of 4.
INSTANTIATE_TEST_SUITE_P(Targets, HitCounterTargetTest,
                         ::testing::Values(TargetCase{"Zero", 0, 5}, TargetCase{"Negative", -2, 5},
                                           TargetCase{"NotReached", 4, 3}),
                         testsupport::CaseName{});

}  // namespace
}  // namespace game::testing

/*
 * Checks how a row of arrow lamps shares missions and runs its attract show. The fixture builds
 * the manager and its lamps under the table, where the table's broadcasts reach them. The tests
 * ask for missions, send a collider into a lamp's trigger and read the result from the lamps' own
 * state. Announcements are counted from captured log errors, and that count grows through a whole
 * test. Frames are stepped by hand, so a test decides when the first frame starts the attract
 * show.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LightsFixture.h"
#include "lights/LightArrowManager.h"
#include "platform/core/Random.h"

namespace game::testing {
namespace {

// Five arrow lamps with mission triggers, and the manager that carries missions on them.
class LightArrowManagerTest : public LightsFixture {
protected:
    // Lamp i sits at index i in both lamps and the manager's lightsArrow, so an index from
    // Running() names the same arrow on both sides. A count of zero gives a manager with an empty
    // row.
    void MakeArrows(int count = 5) {
        manager = runtime_.scene().CreateObject("Arrows", table).AddComponent<LightArrowManager>();
        manager->pinball = pinball;
        // Voices() searches the log for this key, so the two texts must change together.
        manager->missionVoice = "mission";
        for (int i = 0; i < count; ++i) {
            auto* lamp = MakeLit("Arrow" + std::to_string(i)).AddComponent<LightScript>();
            lamp->useMission = true;
            // The lamps share one counter, so missionEnds is the total for the row.
            lamp->missionEndEvent.AddListener([this] { ++missionEnds; });
            lamps.push_back(lamp);
            manager->lightsArrow.emplace_back(lamp);
        }
    }
    // Starts the game as the controller would, ending the attract show.
    void NewGame() {
        // The broadcast comes after this frame so that there is a show for it to end.
        RunFrame();
        table->BroadcastMessage("PinballNewGame");
    }
    // The log is not cleared between checks, so a test compares with an earlier count or expects
    // the total so far.
    int Voices() const {
        int count = 0;
        for (const platform::LogEntry& entry : log.entries()) {
            count += entry.message == "Unable to find voice with key:mission" ? 1 : 0;
        }
        return count;
    }
    // Gives the index of the lamp whose mission runs, or -1 for none. It goes through the full row
    // instead of stopping at the first match, which is how a second running mission makes the test
    // fail.
    int Running() const {
        int running = -1;
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            if (lamps[i]->IsMissionStart()) {
                EXPECT_EQ(running, -1) << "two missions run at once";
                running = static_cast<int>(i);
            }
        }
        return running;
    }
    bool Blinking(std::size_t i) const { return lamps[i]->IsInvoking("Blink"); }

    // The table has no voice clips: each announcement is one error naming the key.
    platform::LogCapture log;
    LightArrowManager* manager = nullptr;
    std::vector<LightScript*> lamps;
    int missionEnds = 0;
};

TEST_F(LightArrowManagerTest, OneMissionAtATimeAnnouncedOnceAndCompletedByTheBall) {
    MakeArrows();
    NewGame();
    manager->NewMission();
    const int lamp = Running();
    // Stops the test on -1, which would index far outside lamps once cast to std::size_t.
    ASSERT_GE(lamp, 0);
    EXPECT_EQ(Voices(), 1);
    RunSeconds(0.05f);
    EXPECT_TRUE(Blinking(static_cast<std::size_t>(lamp)));

    manager->NewMission();
    EXPECT_EQ(Running(), lamp);
    EXPECT_EQ(Voices(), 1) << "a second request while one runs changes nothing";

    RunSeconds(1.5f);
    EXPECT_TRUE(lamps[static_cast<std::size_t>(lamp)]->IsLightOn()) << "lit after its blink";
    // GotMission only switches the lamp off.
    manager->GotMission(lamps[static_cast<std::size_t>(lamp)]);
    EXPECT_FALSE(lamps[static_cast<std::size_t>(lamp)]->IsLightOn());
    EXPECT_EQ(Running(), lamp);

    // The entry ends the mission although the lamp is already dark: the running state decides, not
    // the light.
    lamps[static_cast<std::size_t>(lamp)]->OnTriggerEnter(Visitor());
    EXPECT_EQ(Running(), -1);
    EXPECT_TRUE(lamps[static_cast<std::size_t>(lamp)]->IsMissionComplete());
    EXPECT_EQ(missionEnds, 1);
}

TEST_F(LightArrowManagerTest, PicksNeverRepeatACompletedLampAndStopWhenAllAreDone) {
    MakeArrows();
    NewGame();
    // Twenty seeds vary the order of the picks. Within one seed, five rounds must use up all five
    // lamps, since an insert into done succeeds only for a lamp not seen before.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        platform::Random::InitState(seed);
        std::set<int> done;
        for (int round = 0; round < 5; ++round) {
            manager->NewMission();
            const int lamp = Running();
            ASSERT_GE(lamp, 0) << "seed " << seed << " round " << round;
            EXPECT_TRUE(done.insert(lamp).second) << "lamp " << lamp << " picked twice";
            lamps[static_cast<std::size_t>(lamp)]->OnTriggerEnter(Visitor());
        }
        // Taken after the five rounds, so the refused sixth request must leave it unchanged.
        const int voices = Voices();
        manager->NewMission();
        EXPECT_EQ(Running(), -1) << "every lamp is complete";
        EXPECT_EQ(Voices(), voices);
        // Without this the next seed would find no lamp left and fail in its first round.
        manager->ResetAllMission();
    }
    // After a reset every lamp may carry a mission again.
    manager->NewMission();
    EXPECT_GE(Running(), 0);
}

TEST_F(LightArrowManagerTest, AttractSequenceBlinksTheArrowsOneAfterAnotherUntilANewGame) {
    MakeArrows();
    // Find a seed whose first pattern is the sequence (the draw the first frame makes).
    std::uint64_t seed = 1;
    for (;; ++seed) {
        platform::Random::InitState(seed);
        if (platform::Random::Range(0, 3) == 1) break;
    }
    // The search above used up the first number of this seed, so the generator is set again for
    // the manager to draw the same one.
    platform::Random::InitState(seed);
    const double start = platform::Time::time();
    // -1 marks a lamp not yet seen blinking, so just the first sighting is stored.
    std::vector<double> blinkStarts(lamps.size(), -1.0);
    for (int frame = 0; frame < 33; ++frame) {  // 0.55 s: two lamps have started
        RunFrame();
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            if (blinkStarts[i] < 0.0 && Blinking(i)) {
                blinkStarts[i] = platform::Time::time() - start;
            }
        }
    }
    EXPECT_TRUE(manager->attractShowOn());
    EXPECT_TRUE(manager->IsInvoking("LightsOn"));
    // Starts are 0.2 s apart: lamp 0 at 0.2, lamp 1 at 0.4, and lamp 2 would follow at 0.6, past
    // the 0.55 s watched.
    EXPECT_NEAR(blinkStarts[0], 0.2, 2 * kFrame);
    EXPECT_NEAR(blinkStarts[1], 0.4, 2 * kFrame);
    EXPECT_LT(blinkStarts[2], 0.0);

    table->BroadcastMessage("PinballNewGame");
    EXPECT_FALSE(manager->attractShowOn());
    EXPECT_FALSE(manager->IsInvoking("LightsOn"));
    // Two seconds are sampled frame by frame, since a look at the end alone would miss a short
    // flash.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrame();
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            ASSERT_FALSE(Blinking(i) || lamps[i]->IsLightOn()) << "lamp " << i;
        }
    }

    // Game over brings the show back.
    table->BroadcastMessage("PinballGameOver");
    EXPECT_TRUE(manager->IsInvoking("LightsOn"));
}

// With no lamps there is nothing to pick or light, so a request makes no announcement and game
// over schedules no show.
TEST_F(LightArrowManagerTest, AnEmptyRowStartsNothing) {
    MakeArrows(0);
    NewGame();
    manager->NewMission();
    manager->PinballGameOver();
    EXPECT_FALSE(manager->IsInvoking("LightsOn"));
    EXPECT_EQ(Voices(), 0);
}

}  // namespace
}  // namespace game::testing

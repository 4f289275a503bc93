/*
 * Checks a row of lane lamps whose locks are shifted by the flippers and which raises an event
 * when the row is full. The fixture writes and reads locks as strings of 0 and 1, one character
 * per lamp, so expected shifts can be listed as a table of cases. A shift is done when the release
 * call returns, while the full-row check waits for the next frame, so it matters where a test runs
 * frames. Further tests cover the attract show, an empty row and a group that blinks chosen lamps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LightsFixture.h"
#include "lights/LightBlinkGroupScript.h"
#include "lights/LightFlipperScript.h"
#include "platform/core/Random.h"
#include "support/CaseName.h"

namespace game::testing {
namespace {

// A row of lane lamps that lock, under the table controller.
class LaneRowTest : public LightsFixture {
protected:
    // Adds the lamps in index order, then runs a frame and ends the attract show, so that no
    // pattern lights a lamp during a test. A lamp pays 10 when it locks, and useResetLock keeps
    // its default.
    void MakeRow(int count) {
        platform::SceneObject& holder = runtime_.scene().CreateObject("Lanes", table);
        row = holder.AddComponent<LightFlipperScript>();
        for (int i = 0; i < count; ++i) {
            auto* lamp = MakeLit("Lane" + std::to_string(i)).AddComponent<LightScript>();
            lamp->useLock = true;
            lamp->scoreLock = 10;
            lamps.push_back(lamp);
            row->lights.emplace_back(lamp);
        }
        row->onLightsLocked.AddListener([this] { ++allLocked; });
        RunFrame();
        row->PinballNewGame();  // the attract show ends as a game starts
    }
    // A '1' locks the lamp and pays its 10 points; a '0' clears it even where useResetLock is
    // false. The pattern must not be longer than the row.
    void Lock(const std::string& pattern) {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == '1') {
                lamps[i]->SetLock();
            } else {
                lamps[i]->ForceReset();
            }
        }
    }
    std::string Pattern() const {
        std::string pattern;
        for (const LightScript* lamp : lamps) pattern += lamp->locked ? '1' : '0';
        return pattern;
    }
    bool AnyLit() const {
        for (const LightScript* lamp : lamps) {
            if (lamp->IsLightOn()) return true;
        }
        return false;
    }

    LightFlipperScript* row = nullptr;
    std::vector<LightScript*> lamps;
    int allLocked = 0;
};

struct ShiftCase {
    const char* name;
    const char* start;
    // 'R' or 'L' per flipper release.
    const char* flips;
    // Needs one entry for each character of flips, because the test indexes both with the same i.
    std::vector<std::string> after;
};

class LaneShiftTest : public LaneRowTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(LaneShiftTest, EachReleaseMovesOneLockOnePlaceWrappingAtBothEnds) {
    const ShiftCase& c = GetParam();
    MakeRow(4);
    Lock(c.start);
    // Taken after Lock(), which has itself paid: the start 1100 is already worth 20.
    const int paidBefore = pinball->score;
    int moved = 0;
    for (std::size_t i = 0; c.flips[i] != '\0'; ++i) {
        table->BroadcastMessage("FlipperMove", c.flips[i] == 'R');
        EXPECT_EQ(Pattern(), c.after[i]) << "after release " << i + 1;
        // A release counts as a move when the pattern differs from the one before it, which is
        // start for the first release. 1000 with RRRRR moves five times and pays 50; 0000 pays
        // nothing.
        moved += Pattern() != (i == 0 ? std::string(c.start) : c.after[i - 1]) ? 1 : 0;
    }
    // Each move locks one lamp afresh, and that lamp pays its lock again.
    EXPECT_EQ(pinball->score - paidBefore, 10 * moved);
}

// A right release steps the cursor down and a left one steps it up, wrapping at the ends. For 1100
// with RRR the cursor goes 3, 2, 1: the lock of lamp 0 goes to lamp 3, then on to lamp 2, and
// then, as lamps 1 and 2 are both locked, the lock of lamp 1 goes to lamp 0, giving 1010.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaneShiftTest,
    ::testing::Values(
        ShiftCase{
            "one lock, right flipper", "1000", "RRRRR", {"0001", "0010", "0100", "1000", "0001"}},
        ShiftCase{
            "one lock, left flipper", "1000", "LLLLL", {"0100", "0010", "0001", "1000", "0100"}},
        // The search starts at the cursor (lamp 1 after the release): the first pair that differs
        // is lamps 3 and 2, so this lock moves back.
        ShiftCase{"cursor behind the lock, left release", "0001", "L", {"0010"}},
        ShiftCase{"two locks, right flipper", "1100", "RRR", {"0101", "0110", "1010"}},
        ShiftCase{"no lock: only the cursor moves", "0000", "RLL", {"0000", "0000", "0000"}}),
    testsupport::CaseName());

TEST_F(LaneRowTest, WithNoLockOrAllLockedAReleaseOnlyMovesTheCursor) {
    MakeRow(3);
    // From 0 the right release wraps the cursor to 2, then two left releases take it through 0 to
    // 1.
    row->FlipperMove(true);
    EXPECT_EQ(row->cursor(), 2);
    row->FlipperMove(false);
    row->FlipperMove(false);
    EXPECT_EQ(row->cursor(), 1);
    lamps[0]->useResetLock = lamps[1]->useResetLock = lamps[2]->useResetLock = false;
    Lock("111");
    // A full row has no neighbours that differ, so there is nothing to swap.
    row->FlipperMove(false);
    EXPECT_EQ(row->cursor(), 2);
    EXPECT_EQ(Pattern(), "111");
}

TEST_F(LaneRowTest, LastLockRaisesTheEventOnceInTheNextFrameAndLeavesTheRowDark) {
    MakeRow(3);
    Lock("110");
    RunSeconds(0.2f);
    EXPECT_EQ(allLocked, 0);
    lamps[2]->SetLock();
    EXPECT_EQ(allLocked, 0) << "the check runs once per frame";
    // This check raises the event and clears the locks, so the half second below has no full row
    // to report again.
    RunFrame();
    EXPECT_EQ(allLocked, 1);
    EXPECT_EQ(Pattern(), "000");
    EXPECT_FALSE(AnyLit());
    RunSeconds(0.5f);
    EXPECT_EQ(allLocked, 1);
}

TEST_F(LaneRowTest, LocksThatCannotResetKeepTheRowPayingEveryFrame) {
    MakeRow(2);
    // The row cannot clear these lamps, so each check finds it full again: 0.1 s at 60 frames a
    // second gives six events.
    for (LightScript* lamp : lamps) lamp->useResetLock = false;
    Lock("11");
    RunSeconds(0.1f);
    EXPECT_EQ(allLocked, 6);
    EXPECT_EQ(Pattern(), "11");
}

TEST_F(LaneRowTest, AttractShowRunsUntilANewGameEvenMidSequence) {
    // Seeded before the row exists, so its patterns come out the same on each run.
    platform::Random::InitState(7);
    MakeRow(4);
    row->PinballGameOver();
    // Patterns are drawn every second; wait for a sequence to be half way through.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return AnyLit() && !lamps.back()->IsLightOn(); }));
    EXPECT_TRUE(row->attractShowOn());

    table->BroadcastMessage("PinballNewGame");
    EXPECT_FALSE(row->attractShowOn());
    EXPECT_FALSE(row->IsInvoking("LightsOn"));
    EXPECT_FALSE(AnyLit());
    // False means that no lamp was lit at any sampled frame in 3 s, which is longer than the
    // second between pattern draws.
    EXPECT_FALSE(RunUntil(3.0f, [&] { return AnyLit(); })) << "pending lamps stay dark";
}

TEST_F(LaneRowTest, ARowWithoutLampsDoesNothing) {
    // An empty row could pass for one with all lamps locked, yet the event must not fire.
    MakeRow(0);
    row->FlipperMove(true);
    RunSeconds(0.1f);
    EXPECT_EQ(allLocked, 0);
}

TEST_F(LaneRowTest, BlinkGroupBlinksEveryLampAndLeavesThemOn) {
    MakeRow(3);
    auto* group = table->AddComponent<LightBlinkGroupScript>();
    // Lamp 1 is left out and has to stay dark, which also shows that the attract show is not what
    // lights the others.
    group->lightsToBink = {lamps[0], lamps[2]};
    group->LightsBlink();
    RunSeconds(0.05f);
    EXPECT_TRUE(lamps[0]->IsInvoking("Blink"));
    EXPECT_FALSE(lamps[1]->IsInvoking("Blink"));
    RunSeconds(1.2f);
    EXPECT_TRUE(lamps[0]->IsLightOn());
    EXPECT_FALSE(lamps[1]->IsLightOn());
    EXPECT_TRUE(lamps[2]->IsLightOn());
}

}  // namespace
}  // namespace game::testing

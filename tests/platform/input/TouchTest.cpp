/*
 * Checks the touch list that Input reports and its links with the mouse in both directions.
 * Touches are scripted with ids chosen by the test, while reads go by index and give a separate
 * fingerId. A finished touch stays listed for one frame with its last phase, so the tests run one
 * frame more before expecting it gone. The mouse tests switch the two kinds of simulation on or
 * off through Input.
 */
#include <gtest/gtest.h>

#include <string>

#include "InputTestSupport.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using testing::InputFixture;
using testing::kFrame;

using Touches = InputFixture;

// Follows one finger through its whole life. The id 7 is only the script's handle; the first
// finger down reads as fingerId 0.
TEST_F(Touches, OneFingerGoesThroughBeganMovedStationaryEndedAndIsGone) {
    script().BeginTouch(7, {100.0f, 200.0f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vector2(100.0f, 200.0f));
    EXPECT_EQ(t.deltaPosition, Vector2(0.0f));
    EXPECT_EQ(t.tapCount, 1);

    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2(0.0f));

    script().MoveTouch(7, {110.0f, 190.0f});
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(10.0f, -10.0f));
    // Unchanged since it began two frames earlier.
    EXPECT_NEAR(t.deltaTime, 2 * kFrame, 1e-6f);

    script().MoveTouch(7, {120.0f, 190.0f});
    // Two moves in one frame become one change from the last frame's position: (110, 190) to (125,
    // 195) is (15, 5).
    script().MoveTouch(7, {125.0f, 195.0f});
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(15.0f, 5.0f));
    EXPECT_NEAR(t.deltaTime, kFrame, 1e-6f);

    script().EndTouch(7);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, Vector2(125.0f, 195.0f));
    EXPECT_EQ(t.deltaPosition, Vector2(0.0f));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A finger that lands and lifts between two frames still shows Began before its end.
TEST_F(Touches, BeganIsNeverSkippedByAnEndInTheSameFrame) {
    const struct {
        bool cancel;
        TouchPhase last;
    } cases[] = {{false, TouchPhase::Ended}, {true, TouchPhase::Canceled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancel ? "cancel" : "end");
        script().BeginTouch(1, {5.0f, 5.0f});
        if (c.cancel) {
            script().CancelTouch(1);
        } else {
            script().EndTouch(1);
        }
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        // The lift shows up a frame late: the first read is Began, the second the end or cancel,
        // and the third finds an empty list.
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, c.last);
        Frame();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

// Index and fingerId are separate things. Once finger 10 is gone, finger 20 moves to index 0 but
// keeps id 1, and the new finger 30 sits at index 1 with the freed id 0.
TEST_F(Touches, FingerIdsAreTheLowestFreeAndOrderIsArrival) {
    script().BeginTouch(10, {1.0f, 1.0f});
    script().BeginTouch(20, {2.0f, 2.0f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    script().EndTouch(10);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    script().BeginTouch(30, {3.0f, 3.0f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(3.0f, 3.0f));
}

TEST_F(Touches, WithMultiTouchOffASecondFingerIsIgnored) {
    Input::SetMultiTouchEnabled(false);
    script().BeginTouch(1, {10.0f, 10.0f});
    script().BeginTouch(2, {50.0f, 50.0f});
    Frame();
    // The second finger stays ignored when it moves, so the first still reads Stationary at its
    // own position.
    script().MoveTouch(2, {60.0f, 60.0f});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10.0f, 10.0f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// A tap counts on when it lands close to the last one and soon after it. A gap of 5 puts 1 + 2 + 5
// = 8 frames between landings, about 0.13 s; a gap of 60 makes it 63 frames, about 1.05 s, and the
// count restarts at 1. The fourth tap restarts too, being 300 units away.
TEST_F(Touches, QuickTapsNearEachOtherCountUp) {
    const struct {
        Vector2 at;
        int frameGap;
        int tapCount;
    } taps[] = {
        {{300.0f, 300.0f}, 0, 1}, {{305.0f, 302.0f}, 5, 2},  {{300.0f, 300.0f}, 5, 3},
        {{600.0f, 300.0f}, 5, 1}, {{600.0f, 300.0f}, 60, 1},
    };
    for (const auto& tap : taps) {
        Frame(tap.frameGap);
        script().BeginTouch(1, tap.at);
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, tap.tapCount);
        script().EndTouch(1);
        // One frame shows the touch as Ended and the next removes it, so the next tap is again the
        // only touch listed.
        Frame(2);
    }
}

TEST_F(Touches, IndexOutOfRangeLogsAndReadsCancelled) {
    LogCapture log;
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index 0 is out of range"));
}

using MouseAsTouch = InputFixture;

TEST_F(MouseAsTouch, LeftButtonDrivesTouchZeroOnlyWhenAskedFor) {
    script().MoveMouse({50.0f, 60.0f});
    script().PressMouseButton(0);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::touchSupported());
    // Let go before the mode is switched on, so that the press after it is a new one.
    script().ReleaseMouseButton(0);
    Frame();

    Input::SetMouseAsTouch(true);
    EXPECT_TRUE(Input::touchSupported());
    script().PressMouseButton(0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50.0f, 60.0f));

    script().MoveMouse({70.0f, 60.0f});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20.0f, 0.0f));

    script().ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // The right button is still only a mouse button.
    script().PressMouseButton(1);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(MouseAsTouch, TurningItOffMidDragCancelsTheTouch) {
    Input::SetMouseAsTouch(true);
    script().PressMouseButton(0);
    Frame(2);
    // The button is still down, but switching off ends the touch as Canceled in the next frame and
    // does not start another.
    Input::SetMouseAsTouch(false);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

using TouchAsMouse = InputFixture;

// The first finger also works the mouse-style controls (orbit with "Fire1" + "Mouse X").
TEST_F(TouchAsMouse, FirstFingerDrivesTheMouseWithoutAJumpAtLanding) {
    script().MoveMouse({0.0f, 0.0f});
    Frame();
    // Landing takes the mouse position from (0, 0) to (300, 400), but the axis must not see it as
    // movement: at the 0.1 per unit shown by the next move, it would read 30.
    script().BeginTouch(1, {300.0f, 400.0f});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::mousePosition(), Vector2(300.0f, 400.0f));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    script().MoveTouch(1, {310.0f, 400.0f});
    script().BeginTouch(2, {10.0f, 10.0f});
    Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_EQ(Input::mousePosition(), Vector2(310.0f, 400.0f));

    // The second finger moves 80 units in the frame where the first lifts, and the axis still
    // reads 0: it does not take over the mouse.
    script().MoveTouch(2, {90.0f, 10.0f});
    script().EndTouch(1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

// Only the mouse side is switched off; the touch itself is still listed.
TEST_F(TouchAsMouse, CanBeSwitchedOff) {
    Input::SetSimulateMouseWithTouches(false);
    script().BeginTouch(1, {300.0f, 400.0f});
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace platform

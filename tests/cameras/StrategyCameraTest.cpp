/*
 * Drives the strategy camera with scripted scroll, mouse and finger input and checks where it ends
 * up. The fixture switches the mode list to this camera and lifts it above the floor; a test then
 * scripts input, runs frames and reads the transform or the goals kept in the camera's settings.
 * Drags and pinches are measured from one frame to the next, so a gesture takes one frame for the
 * press and another for the movement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/MultitouchHandler.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "support/CameraRig.h"

namespace game {
namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kPi = 3.14159265f;

// Angles count counter-clockwise from the right with y pointing up, as in the angle test below;
// around (540, 900) with radius 100, 180 degrees gives (440, 900).
Vector2 OnCircle(Vector2 centre, float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return centre + radius * Vector2(std::cos(a), std::sin(a));
}

// The angle is that of the direction from b to a: {2, 0} seen from {1, 1} is (1, -1), which must
// read as 315 and not as -45.
TEST(MultitouchAngleTest, CountsCounterClockwiseFromTheRightInAWholeTurn) {
    struct Case {
        Vector2 a;
        Vector2 b;
        float degrees;
    };
    for (const Case& c :
         {Case{{2, 1}, {1, 1}, 0.0f}, Case{{1, 2}, {1, 1}, 90.0f}, Case{{0, 1}, {1, 1}, 180.0f},
          Case{{1, 0}, {1, 1}, 270.0f}, Case{{2, 0}, {1, 1}, 315.0f}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(MultitouchHandler::Angle(c.a, c.b), c.degrees, 1e-3f);
    }
}

// The strategy camera as the active mode, over a floor, driven by scripted fingers.
class StrategyCameraTest : public testsupport::CameraRig {
protected:
    void SetUp() override {
        Launch();
        RunFrames(1);
        modeList->SetValue(2);
        cameraObject->transform().SetPosition({0.0f, 30.0f, 0.0f});
    }
    void UseTouch() {
        rts->mobile.useMobileInput = true;
        Scripted().SetTouchSupported(true);
    }
    // Two fingers down on a circle, then turned by `turn` degrees and spread to `radius`.
    void TwoFingers(float turn, float radius) {
        const Vector2 centre(540.0f, 900.0f);
        Scripted().BeginTouch(0, OnCircle(centre, 100.0f, 180.0f));
        Scripted().BeginTouch(1, OnCircle(centre, 100.0f, 0.0f));
        // This frame records the starting pair, level and 200 pixels apart; without it the move
        // would have nothing to be measured against.
        RunFrames(1);
        Scripted().MoveTouch(0, OnCircle(centre, radius, 180.0f + turn));
        Scripted().MoveTouch(1, OnCircle(centre, radius, turn));
        RunFrames(1);
    }
    Vector3 Position() const { return cameraObject->transform().position(); }
};

TEST_F(StrategyCameraTest, HoversItsDistanceFromTheGroundPointItLooksAt) {
    RunFrames(180);
    platform::RaycastHit hit;
    ASSERT_TRUE(platform::Physics::Raycast(Position(), cameraObject->transform().forward(), hit,
                                           100.0f, 1));
    EXPECT_NEAR(glm::length(Position() - hit.point), 40.0f, 0.05f);
    // Pitched 50 degrees down.
    EXPECT_NEAR(cameraObject->transform().forward().y, -std::sin(50.0f * kPi / 180.0f), 1e-4f);
}

TEST_F(StrategyCameraTest, ZoomKeepsItsGoalBetweenTheNearestAndTheFarthest) {
    Scripted().Scroll({0.0f, 1000.0f});
    RunFrames(1);
    EXPECT_EQ(rts->position.newDistance, 25.0f);
    Scripted().Scroll({0.0f, -1000.0f});
    RunFrames(1);
    EXPECT_EQ(rts->position.newDistance, 80.0f);
}

TEST_F(StrategyCameraTest, OneFingerDraggedRightMovesTheCameraLeft) {
    UseTouch();
    Scripted().BeginTouch(0, {500.0f, 900.0f});
    RunFrames(1);
    const Vector3 before = Position();
    Scripted().MoveTouch(0, {560.0f, 900.0f});
    RunFrames(1);
    // 60 pixels at pan speed 7 over one 1/60 s frame; the height keeping moves it too, but
    // only along its view line, which has no sideways part at yaw 0.
    EXPECT_NEAR(Position().x - before.x, -7.0f, 1e-3f);

    rts->position.invertPan = false;
    const Vector3 again = Position();
    Scripted().MoveTouch(0, {620.0f, 900.0f});
    RunFrames(1);
    EXPECT_NEAR(Position().x - again.x, 7.0f, 1e-3f);
}

TEST_F(StrategyCameraTest, SpreadingTwoFingersBringsItCloser) {
    UseTouch();
    TwoFingers(0.0f, 105.0f);
    // The spacing grew by 10 pixels: the zoom input is +10, the goal comes 10 closer.
    EXPECT_NEAR(rts->position.newDistance, 30.0f, 1e-3f);
    EXPECT_LT(rts->position.distanceFromGround, 40.0f);
    EXPECT_EQ(rts->orbit.yRotation, 0.0f);
}

TEST_F(StrategyCameraTest, ATwistTurnsItAndSuppressesThePinchOfThatFrame) {
    UseTouch();
    // The spacing also grows from 200 to 260 pixels, which as a pinch would take the goal from 40
    // down to its limit of 25. The goal staying at 40 shows that the pinch was ignored.
    TwoFingers(10.0f, 130.0f);
    // +10 degrees counter-clockwise: a twist of -10 times pi/2, turning at 0.5 x 6.5 a second.
    const float spin = -10.0f * 1.5707964f;
    EXPECT_NEAR(rts->orbit.yRotation, spin * 0.5f * 6.5f / 60.0f, 1e-3f);
    EXPECT_EQ(rts->position.newDistance, 40.0f);
}

TEST_F(StrategyCameraTest, WithoutGroundAheadItStaysPutAndStillPans) {
    // With the floor inactive the view ray hits nothing, so height keeping must leave the position
    // exactly as it was, while panning must not depend on the ground.
    ground->SetActive(false);
    const Vector3 before = Position();
    RunFrames(30);
    EXPECT_EQ(Position(), before);
    Scripted().PressMouseButton(0);
    RunFrames(1);
    Scripted().MoveMouse({900.0f, 900.0f});
    RunFrames(1);
    EXPECT_NE(Position().x, before.x);
}

TEST_F(StrategyCameraTest, AnUnknownPanButtonIsReportedAndTheLastValueKept) {
    rts->input.PAN = "Warp";
    rts->input.ORBIT_Y = "Spin";
    platform::LogCapture log;
    RunFrames(2);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Invalid pan input. Please insert a valid value such as Fire1"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Invalid orbit input. Please insert a valid value such as Fire2"));
    // Two bad names over two frames make four messages: each is reported again in every frame, not
    // just once.
    EXPECT_EQ(log.Count(platform::LogLevel::Info), 4);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace game

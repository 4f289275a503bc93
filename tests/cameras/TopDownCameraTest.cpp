#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/CameraRig.h"

namespace game {
namespace {

using platform::Vector3;

class TopDownCameraTest : public testsupport::CameraRig {
protected:
    void SetUp() override {
        Launch();
        RunFrames(1);
        modeList->SetValue(1);
    }
    Vector3 Offset() const {
        return cameraObject->transform().position() - ball->transform().position();
    }
};

TEST_F(TopDownCameraTest, SettlesHighAboveAndBehindItsTargetLookingAtIt) {
    RunFrames(120);
    EXPECT_NEAR(Offset().x, 0.0f, 0.01f);
    EXPECT_NEAR(Offset().y, 45.32f, 0.02f);
    EXPECT_NEAR(Offset().z, -21.13f, 0.02f);
    EXPECT_NEAR(glm::dot(cameraObject->transform().forward(), -glm::normalize(Offset())), 1.0f,
                1e-5f);
    // The target's own turn plays no part.
    ball->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    RunFrames(10);
    EXPECT_NEAR(Offset().z, -21.13f, 0.02f);
}

TEST_F(TopDownCameraTest, ZoomIsClampedToItsLimitsInTheSameFrame) {
    Scripted().Scroll({0.0f, 1000.0f});
    RunFrames(1);
    EXPECT_EQ(topDown->position.newDistance, -30.0f);
    EXPECT_EQ(topDown->position.distanceFromTarget, -30.0f);
    Scripted().Scroll({0.0f, -1000.0f});
    RunFrames(1);
    EXPECT_EQ(topDown->position.newDistance, -60.0f);
}

TEST_F(TopDownCameraTest, DraggingWithTheOrbitButtonTurnsIt) {
    Scripted().PressMouseButton(0);
    RunFrames(1);
    Scripted().MoveMouse({100.0f, 0.0f});
    RunFrames(1);
    // 100 pixels at 0.1 a pixel, half of it per physics step, not scaled by time.
    EXPECT_NE(topDown->orbit.yRotation, -180.0f);
    EXPECT_EQ(topDown->orbit.xRotation, -65.0f);
}

TEST_F(TopDownCameraTest, AHeldTwistKeepsTurningEachPhysicsStep) {
    topDown->mobile.useMobileInput = true;
    Scripted().SetTouchSupported(true);
    Scripted().BeginTouch(0, {440.0f, 900.0f});
    Scripted().BeginTouch(1, {640.0f, 900.0f});
    RunFrames(1);
    // Finger 1 swings up: a counter-clockwise turn of the pair.
    Scripted().MoveTouch(1, {640.0f, 910.0f});
    RunFrames(1);
    // The frame's twist is read after its physics steps: the next frame's steps turn.
    EXPECT_EQ(topDown->orbit.yRotation, -180.0f);
    RunFrames(1);
    const float turned = topDown->orbit.yRotation;
    EXPECT_LT(turned, -180.0f);
    // Still fingers read as no twist, and the turning stops.
    RunFrames(1);
    EXPECT_EQ(topDown->orbit.yRotation, turned);
}

TEST_F(TopDownCameraTest, WithoutATargetItSaysSoAndStillZooms) {
    topDown->target = nullptr;
    platform::LogCapture log;
    topDown->SetCameraTarget(nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Your camera needs a target"));
    const Vector3 before = cameraObject->transform().position();
    Scripted().Scroll({0.0f, 2.0f});
    RunFrames(2);
    EXPECT_EQ(cameraObject->transform().position(), before);
    EXPECT_NE(topDown->position.newDistance, -50.0f);
}

}  // namespace
}  // namespace game

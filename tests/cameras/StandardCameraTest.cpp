/*
 * Runs StandardCamera and CollisionHandler in a headless scene and compares the camera's place
 * with positions worked out by hand. The first tests cover following, yaw, zoom, orbit input, the
 * editing state and a missing or destroyed target, with frames of 1/60 s. The later ones give a
 * second CollisionHandler on its own object direct calls, in a fixed order: Initialize with a
 * camera, then the clip points or the collision update, then the adjusted distance. Offsets are
 * measured from the look-at point, which lies above the target by the height in targetPosOffset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cameras/CollisionHandler.h"
#include "cameras/StandardCamera.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/debug/DebugDraw.h"
#include "platform/input/InputService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "support/CaseName.h"
#include "support/HeadlessRuntime.h"
#include "support/VectorExpect.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Quaternion;
using platform::Vector3;

constexpr float kPi = 3.14159265358979f;
const Vector3 kTarget{1.0f, 0.5f, 2.0f};

// Where a yaw and a pitch put the camera relative to the look-at point at the default
// distance: 8 units along the forward axis of the orbit rotation.
Vector3 OrbitOffset(float yawDegrees, float pitchDegrees = -20.0f) {
    const float pitch = pitchDegrees * kPi / 180.0f;
    const float yaw = yawDegrees * kPi / 180.0f;
    // At yaw -180 and pitch -20 this gives about (0, 2.74, -7.52): 8 x sin 20 up and 8 x cos 20
    // back. A negative pitch thus raises the camera.
    return 8.0f * Vector3(std::cos(pitch) * std::sin(yaw), -std::sin(pitch),
                          std::cos(pitch) * std::cos(yaw));
}

using testsupport::ExpectNear;

// The main camera with its follow camera and collision handler, aimed at a bare target.
class StandardCameraTest : public ::testing::Test {
protected:
    StandardCameraTest() : runtime_(testsupport::HeadlessOptions("camera-test")) {
        game::RegisterGameTypes();
        // Fixes the aspect ratio at 4:3, which the clip point test relies on.
        platform::Screen::SetSize(800, 600);
        platform::Scene& scene = runtime_.scene();
        targetObject = &scene.CreateObject("Ball");
        targetObject->transform().SetPosition(kTarget);
        cameraObject = &scene.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        view = cameraObject->AddComponent<platform::Camera>();
        handler = cameraObject->AddComponent<CollisionHandler>();
        follow = cameraObject->AddComponent<StandardCamera>();
        // Set before the first frame, because a camera that starts without a target does not begin
        // collision handling, even if it gets one later.
        follow->target = targetObject;
        // The line list is static and outlives a fixture, so lines from an earlier test are
        // dropped.
        platform::Debug::ClearLines();
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(1.0f / 60.0f);
    }
    static platform::ScriptedInput& Scripted() {
        return platform::InputService::Current()->scripted();
    }
    Vector3 CameraPosition() const { return cameraObject->transform().position(); }
    Vector3 LookAt() const {
        // Only the height of the offset is used here; its x and z play no part in the expected
        // positions.
        return targetObject->transform().position() +
               Vector3(0.0f, follow->position.targetPosOffset.y, 0.0f);
    }
    platform::SceneObject& AddWall(const Vector3& at, const Vector3& size, int layer) {
        platform::SceneObject& wall = runtime_.scene().CreateObject("Wall");
        wall.SetLayer(layer);
        wall.transform().SetPosition(at);
        wall.AddComponent<platform::BoxCollider>()->size = size;
        return wall;
    }

    platform::Runtime runtime_;
    platform::SceneObject* targetObject = nullptr;
    platform::SceneObject* cameraObject = nullptr;
    platform::Camera* view = nullptr;
    CollisionHandler* handler = nullptr;
    StandardCamera* follow = nullptr;
};

TEST_F(StandardCameraTest, DefaultsSettleAboveAndBehindTheLookAtPoint) {
    RunFrames(120);
    const Vector3 offset = CameraPosition() - LookAt();
    EXPECT_NEAR(offset.x, 0.0f, 0.01f);
    // The default pitch of -20 and distance of 8 give these numbers: 8 x sin 20 = 2.74 and 8 x cos
    // 20 = 7.52.
    EXPECT_NEAR(offset.y, 2.74f, 0.01f);
    EXPECT_NEAR(offset.z, -7.52f, 0.01f);
    const Vector3 aim = glm::normalize(LookAt() - CameraPosition());
    ExpectNear(cameraObject->transform().forward(), aim, 1e-3f);
    EXPECT_FALSE(handler->colliding);
    EXPECT_EQ(follow->position.adjustmentDistance, 0.0f);

    // Smoothing takes a while to catch a moved target.
    const Vector3 settled = offset;
    targetObject->transform().SetPosition(kTarget + Vector3(4.0f, 0.0f, 0.0f));
    RunFrames(1);
    // The target jumped 4 units along x; after one frame the camera must still trail by more than
    // 1, which a camera without smoothing would not.
    EXPECT_LT(CameraPosition().x - LookAt().x, -1.0f);
    RunFrames(120);
    ExpectNear(CameraPosition() - LookAt(), settled, 0.01f);
}

struct YawCase {
    const char* name;
    float targetYaw;
    bool rotateWithTarget;
    // The target's yaw minus 180, so the camera stands behind it: 90 gives -90, and -90 gives
    // -270, which is the same as 90. When the target's rotation is ignored it stays at -180.
    float expectedYaw;
};

class CameraYawTest : public StandardCameraTest, public ::testing::WithParamInterface<YawCase> {};

TEST_P(CameraYawTest, WithoutSmoothingTheCameraJumpsToItsGoalEachStep) {
    const YawCase& c = GetParam();
    follow->position.smoothFollow = false;
    follow->orbit.rotateWithTarget = c.rotateWithTarget;
    targetObject->transform().SetEulerAngles({0.0f, c.targetYaw, 0.0f});
    RunFrames(1);
    ExpectNear(CameraPosition() - LookAt(), OrbitOffset(c.expectedYaw), 1e-4f);
    // A second jump, this time of position alone, must also be caught up within a single frame.
    targetObject->transform().SetPosition(kTarget + Vector3(5.0f, 1.0f, -3.0f));
    RunFrames(1);
    ExpectNear(CameraPosition() - LookAt(), OrbitOffset(c.expectedYaw), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(TargetYaw, CameraYawTest,
                         ::testing::Values(YawCase{"Zero", 0.0f, true, -180.0f},
                                           YawCase{"Quarter", 90.0f, true, -90.0f},
                                           YawCase{"QuarterIgnored", 90.0f, false, -180.0f},
                                           YawCase{"NegativeQuarter", -90.0f, true, 90.0f}),
                         testsupport::CaseName{});

struct ZoomCase {
    const char* name;
    float wheelSteps;
    // Past a bound both the distance and the goal stop there; inside, the distance reaches
    // the goal at once (the rate times the frame time is above 1).
    float bound;
};

class CameraZoomTest : public StandardCameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoomTest, ZoomStopsAtItsBoundsAndResetsTheGoalInTheSameFrame) {
    const ZoomCase& c = GetParam();
    RunFrames(1);
    Scripted().Scroll({0.0f, c.wheelSteps});
    RunFrames(1);
    // Read back from the input instead of assumed, since the axis need not report the scripted
    // step count unchanged. The assertion below guards against a scroll that never arrived.
    const float wheel = platform::Input::GetAxisRaw("Mouse ScrollWheel");
    ASSERT_NE(wheel, 0.0f);
    // A bound of 0 marks the case that stays inside the limits, where the goal is -8 plus the zoom
    // step times the wheel. Distances are negative, so scrolling up moves toward -2, the nearest,
    // and scrolling down toward -15, the farthest.
    const float expected = c.bound != 0.0f ? c.bound : -8.0f + follow->position.zoomStep * wheel;
    EXPECT_FLOAT_EQ(follow->position.distanceFromTarget, expected);
    EXPECT_FLOAT_EQ(follow->position.newDistance, expected);
    // With no further scrolling the distance must hold, so neither the clamped goal nor the
    // reached one drifts.
    RunFrames(3);
    EXPECT_FLOAT_EQ(follow->position.distanceFromTarget, expected);
}

INSTANTIATE_TEST_SUITE_P(Wheel, CameraZoomTest,
                         ::testing::Values(ZoomCase{"Nearest", 100.0f, -2.0f},
                                           ZoomCase{"Farthest", -100.0f, -15.0f},
                                           ZoomCase{"Inside", 1.0f, 0.0f}),
                         testsupport::CaseName{});

TEST_F(StandardCameraTest, PitchIsClampedInTheStepWhenOrbitingIsAllowed) {
    struct Case {
        float pitch;
        bool allowOrbit;
        float expected;
    };
    RunFrames(1);
    // The default limits are -50 and 25: 40 is cut to 25, -70 to -50, and 10 passes unchanged.
    // With orbiting off the clamp is skipped and 40 stays.
    for (const Case& c : {Case{40.0f, true, 25.0f}, Case{-70.0f, true, -50.0f},
                          Case{10.0f, true, 10.0f}, Case{40.0f, false, 40.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.pitch << " " << c.allowOrbit);
        follow->orbit.allowOrbit = c.allowOrbit;
        follow->orbit.xRotation = c.pitch;
        RunFrames(1);
        EXPECT_EQ(follow->orbit.xRotation, c.expected);
    }
}

TEST_F(StandardCameraTest, DraggingOrbitsWithThePitchClampedAndTheYawUnbounded) {
    RunFrames(1);
    Scripted().PressMouseButton(0);
    RunFrames(1);
    // The pointer moves 1000 pixels on both axes each frame, far past the 800 by 600 screen, so
    // that the pitch hits its limit and the yaw exceeds a full turn without wrapping.
    for (int frame = 1; frame <= 30; ++frame) {
        Scripted().MoveMouse(
            {1000.0f * static_cast<float>(frame), 1000.0f * static_cast<float>(frame)});
        RunFrames(1);
    }
    EXPECT_EQ(follow->orbit.xRotation, follow->orbit.maxXRotation);
    EXPECT_GT(follow->orbit.yRotation, 360.0f);
    // Only y moves back here. Five frames have to be enough to cross the whole pitch range, from
    // the upper limit to the lower.
    for (int frame = 1; frame <= 5; ++frame) {
        Scripted().MoveMouse({30000.0f, 30000.0f - 1000.0f * static_cast<float>(frame)});
        RunFrames(1);
    }
    EXPECT_EQ(follow->orbit.xRotation, follow->orbit.minXRotation);

    // Without the orbit button the pointer moves nothing.
    Scripted().ReleaseMouseButton(0);
    // A step can still use the button value read before the release, so two frames pass before the
    // yaw is taken as settled.
    RunFrames(2);
    const float yaw = follow->orbit.yRotation;
    Scripted().MoveMouse({0.0f, 0.0f});
    RunFrames(2);
    EXPECT_EQ(follow->orbit.yRotation, yaw);
}

TEST_F(StandardCameraTest, UndefinedOrbitAxisIsReportedEachFrameAndKeepsTheLastValue) {
    RunFrames(1);
    Scripted().PressMouseButton(0);
    RunFrames(1);
    LogCapture log;
    // No axis has this name, so each read fails and the last good value, button held, stays in
    // force. Letting go of the button therefore does not end the drag.
    follow->input.MOUSE_ORBIT = "Orbit Please";
    Scripted().ReleaseMouseButton(0);
    float yaw = 0.0f;
    for (int frame = 1; frame <= 3; ++frame) {
        Scripted().MoveMouse({100.0f * static_cast<float>(frame), 0.0f});
        RunFrames(1);
        // The first step still used the value read before the release.
        if (frame == 1) yaw = follow->orbit.yRotation;
    }
    const auto invalid = std::count_if(
        log.entries().begin(), log.entries().end(), [](const platform::LogEntry& entry) {
            return entry.level == LogLevel::Info &&
                   entry.message ==
                       "Invalid orbit input. Please insert a valid value such as Fire1";
        });
    // One message for each of the three frames, at info level; the failed read must not count as
    // an error.
    EXPECT_EQ(invalid, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The yaw kept growing after the first frame, which shows the old button value was still in
    // use.
    EXPECT_GT(follow->orbit.yRotation, yaw);
}

TEST_F(StandardCameraTest, WhileEditingSettingsZoomAndOrbitStopButFollowingGoesOn) {
    follow->position.smoothFollow = false;
    RunFrames(1);
    follow->IsEditing(true);
    LogCapture log;
    // An invalid axis name serves as a probe: reading orbit input would log the message, so its
    // absence shows that the input is not read while editing.
    follow->input.MOUSE_ORBIT = "Orbit Please";
    Scripted().Scroll({0.0f, 20.0f});
    RunFrames(1);
    EXPECT_EQ(follow->position.newDistance, -8.0f);
    EXPECT_EQ(follow->position.distanceFromTarget, -8.0f);
    EXPECT_FALSE(log.Contains(LogLevel::Info,
                              "Invalid orbit input. Please insert a valid value such as Fire1"));
    follow->orbit.xRotation = 40.0f;
    targetObject->transform().SetPosition(kTarget + Vector3(0.0f, 0.0f, 4.0f));
    RunFrames(1);
    // The pitch clamp is off along with orbiting, so 40 stays above the limit of 25, and the
    // camera is placed with that pitch. It then stands about 5.14 below the look-at point.
    EXPECT_EQ(follow->orbit.xRotation, 40.0f);
    ExpectNear(CameraPosition() - LookAt(), OrbitOffset(-180.0f, 40.0f), 1e-4f);

    follow->IsEditing(false);
    follow->input.MOUSE_ORBIT = "Fire1";
    Scripted().Scroll({0.0f, 20.0f});
    RunFrames(1);
    EXPECT_GT(follow->position.newDistance, -8.0f);
    // Once editing ends, the next frame clamps the 40 left over from before.
    EXPECT_EQ(follow->orbit.xRotation, 25.0f);
}

TEST_F(StandardCameraTest, MissingTargetIsReportedAndOnlyZoomRuns) {
    follow->target = nullptr;
    LogCapture log;
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Your camera needs a target."));
    Scripted().Scroll({0.0f, 10.0f});
    RunFrames(10);
    // Nothing has moved the camera from the origin where it was created, while the zoom goal below
    // has still answered the wheel.
    EXPECT_EQ(CameraPosition(), Vector3(0.0f));
    EXPECT_GT(follow->position.newDistance, -8.0f);

    // A target handed over later is followed, but collision handling never starts.
    follow->SetCameraTarget(targetObject);
    // The wall stands halfway along the view and the mask covers its layer, so a running collision
    // handler would report a hit here.
    AddWall(LookAt() + 0.5f * OrbitOffset(-180.0f), {20.0f, 20.0f, 0.2f}, 0);
    handler->collisionLayer = platform::kAllLayers;
    platform::Debug::ClearLines();
    RunFrames(60);
    EXPECT_GT(glm::length(CameraPosition()), 1.0f);
    EXPECT_FALSE(handler->colliding);
    // The clip point lists get their five entries in Initialize, so an empty list shows it was not
    // called on this handler.
    EXPECT_TRUE(handler->desiredCameraClipPoints.empty());
    EXPECT_TRUE(platform::Debug::lines().empty());

    log.Clear();
    follow->SetCameraTarget(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Your camera needs a target."));
}

TEST_F(StandardCameraTest, DestroyedTargetStopsFollowing) {
    RunFrames(30);
    runtime_.scene().Destroy(*targetObject);
    RunFrames(1);
    // Taken one frame after the destruction. From then on the position must be exactly the same,
    // with no smoothing left to play out.
    const Vector3 where = CameraPosition();
    RunFrames(30);
    EXPECT_EQ(CameraPosition(), where);
}

TEST_F(StandardCameraTest, DebugLinesRunFromTheLookAtPointToEachClipPoint) {
    RunFrames(30);
    platform::Debug::ClearLines();
    RunFrames(1);
    const std::vector<platform::DebugLine> lines = platform::Debug::lines();
    // Five clip points with two lines each: even entries are the desired lines in white, odd ones
    // the adjusted lines in green.
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(lines[2 * i].from, LookAt(), 1e-4f);
        ExpectNear(lines[2 * i].to, handler->desiredCameraClipPoints[i], 1e-5f);
        EXPECT_EQ(lines[2 * i].color, platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
        ExpectNear(lines[2 * i + 1].to, handler->adjustedCameraClipPoints[i], 1e-5f);
        EXPECT_EQ(lines[2 * i + 1].color, platform::Color(0.0f, 1.0f, 0.0f, 1.0f));
    }
    // The two flags switch off one set each, so with both cleared no line may remain.
    follow->debug.drawDesiredCollisionLines = false;
    follow->debug.drawAdjustedCollisionLines = false;
    platform::Debug::ClearLines();
    RunFrames(1);
    EXPECT_TRUE(platform::Debug::lines().empty());
}

TEST_F(StandardCameraTest, ObstructedViewPullsTheCameraInToTheNearestHit) {
    follow->position.smoothFollow = false;
    handler->collisionLayer = 1 << 8;
    AddWall(LookAt() + 0.5f * OrbitOffset(-180.0f), {20.0f, 20.0f, 0.2f}, 8);
    RunFrames(5);
    EXPECT_TRUE(handler->colliding);
    const float hit = follow->position.adjustmentDistance;
    // The wall's centre is 4 units along the line, and its near face is met at about 3.9 on the
    // middle ray. The other rays reach it at other distances and the nearest counts, hence a
    // range.
    EXPECT_GT(hit, 2.0f);
    EXPECT_LT(hit, 4.5f);
    // The camera keeps its direction and only the distance shrinks from 8 to the hit distance, so
    // the offset scales by hit / 8.
    ExpectNear(CameraPosition() - LookAt(), OrbitOffset(-180.0f) * (hit / 8.0f), 1e-3f);
}

// A collision handler on its own object, turned unlike the rotation handed to it.
class ClipPointTest : public StandardCameraTest {
protected:
    void SetUp() override {
        platform::SceneObject& holder = runtime_.scene().CreateObject("Probe");
        // Turned differently from the rotation the test passes in, so the expected fifth point
        // shows which of the two is used: one unit behind the probe's own forward axis, while the
        // four corners follow the passed rotation.
        holder.transform().SetRotation(platform::math::Euler({10.0f, 30.0f, 0.0f}));
        probe = holder.AddComponent<CollisionHandler>();
        view->fieldOfView = 60.0f;
        view->nearClipPlane = 0.3f;
    }
    CollisionHandler* probe = nullptr;
};

TEST_F(ClipPointTest, CornersUseTheUnconvertedFieldOfViewAndTheFifthPointIsBehind) {
    const double factor = std::tan(60.0 / 3.41);
    EXPECT_NEAR(factor, -3.05, 0.01);
    const float x = static_cast<float>(factor) * 0.3f;
    // The divisor is the aspect ratio of the screen size set in the fixture, so the height comes
    // from the width.
    const float y = x / (800.0f / 600.0f);
    const Vector3 at{4.0f, 5.0f, 6.0f};
    const Quaternion turn = platform::math::Euler({0.0f, -45.0f, 20.0f});

    std::vector<Vector3> points;
    // Before Initialize there is no camera to take the lens values from, and the caller's list is
    // left as it was.
    probe->UpdateCameraClipPoints(at, turn, points);
    EXPECT_TRUE(points.empty());

    probe->Initialize(view);
    // Initialize sizes both lists to five zero points, ahead of any update.
    ASSERT_EQ(probe->desiredCameraClipPoints, std::vector<Vector3>(5, Vector3(0.0f)));
    ASSERT_EQ(probe->adjustedCameraClipPoints, std::vector<Vector3>(5, Vector3(0.0f)));
    probe->UpdateCameraClipPoints(at, turn, points);
    const std::vector<Vector3> expected{
        turn * Vector3(-x, y, 0.3f) + at, turn * Vector3(x, y, 0.3f) + at,
        turn * Vector3(-x, -y, 0.3f) + at, turn * Vector3(x, -y, 0.3f) + at,
        at - probe->transform().forward()};
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(points[i], expected[i], 1e-4f);
    }
}

TEST_F(ClipPointTest, WithoutACameraThePointsStayAsTheyAre) {
    // A null camera still gives five points, but the update cannot compute them, so they remain
    // zero and nothing collides.
    probe->Initialize(nullptr);
    probe->UpdateCollisionHandler({0.0f, 0.0f, -8.0f}, {0.0f, 3.0f, 0.0f});
    EXPECT_EQ(probe->desiredCameraClipPoints, std::vector<Vector3>(5, Vector3(0.0f)));
    EXPECT_FALSE(probe->colliding);
}

struct WallCase {
    const char* name;
    // Where the wall stands along the line from the look-at point to the desired position
    // (1 is the desired position); 0 for no wall.
    float along;
    int wallLayer;
    int collisionLayer;
    // Two separate answers: colliding comes from rays limited to the desired distance and to
    // collisionLayer, while adjusted tells whether the distance query, which applies neither
    // limit, finds a hit.
    bool colliding;
    bool adjusted;
};

class CollisionTestCase : public ClipPointTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(CollisionTestCase, OnlyBoundedHitsOnTheCollisionLayersCount) {
    const WallCase& c = GetParam();
    const Vector3 from{0.0f, 3.4f, 0.0f};
    const Vector3 desired = from + OrbitOffset(-180.0f);
    // Walls are placed by a fraction of the 8 unit line: 0.5 is 4 units out, and 3 is 24 units,
    // far behind the desired position.
    if (c.along > 0.0f) {
        AddWall(from + c.along * OrbitOffset(-180.0f), {30.0f, 30.0f, 0.2f}, c.wallLayer);
    }
    RunFrames(1);
    probe->transform().SetPosition(desired);
    probe->transform().SetRotation(platform::math::LookRotation(from - desired));
    probe->collisionLayer = c.collisionLayer;
    // The wanted layers and the pose are set first, then the camera; the update must run before
    // the distance query, which casts toward the points it stores.
    probe->Initialize(view);
    probe->UpdateCollisionHandler(desired, from);
    EXPECT_EQ(probe->colliding, c.colliding);
    const float distance = probe->GetAdjustedDistanceWithRayFrom(from);
    if (!c.adjusted) {
        EXPECT_EQ(distance, 0.0f);
        return;
    }
    // The nearest of the five rays toward the desired clip points.
    float nearest = 1e9f;
    for (const Vector3& point : probe->desiredCameraClipPoints) {
        // The wall is the only collider in the scene, so the first hit on a ray is the wall. If
        // every ray missed, nearest would keep its huge start value and the comparison would fail.
        const std::vector<platform::RaycastHit> hits =
            platform::Physics::RaycastAll({from, glm::normalize(point - from)});
        if (!hits.empty()) nearest = std::min(nearest, hits.front().distance);
    }
    EXPECT_NEAR(distance, nearest, 1e-4f);
    EXPECT_GT(distance, 0.0f);
}

// The flags part in three cases. On layer 8 with mask 1 << 9, or at 24 units, the collision check
// misses but the distance rays still hit. On the ignore-raycast layer it is the other way round:
// the mask names that layer, while default rays pass through it.
INSTANTIATE_TEST_SUITE_P(
    Walls, CollisionTestCase,
    ::testing::Values(WallCase{"NoWall", 0.0f, 8, 1 << 8, false, false},
                      WallCase{"WallOnTheLayers", 0.5f, 8, 1 << 8, true, true},
                      WallCase{"WallOnOtherLayers", 0.5f, 8, 1 << 9, false, true},
                      WallCase{"WallBeyondTheCamera", 3.0f, 8, 1 << 8, false, true},
                      WallCase{"WallIgnoredByDefaultRays", 0.5f, platform::kIgnoreRaycastLayer,
                               1 << platform::kIgnoreRaycastLayer, true, false}),
    testsupport::CaseName{});

}  // namespace
}  // namespace game

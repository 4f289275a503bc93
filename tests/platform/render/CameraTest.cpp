/*
 * Checks how a camera maps between world, screen and viewport, what its frustum keeps, which
 * camera counts as the main one, which rendering path is really used, and when a renderer reports
 * itself visible. Each test builds its cameras in the scene of its own Application, under a fixed
 * portrait screen that the expected pixel positions depend on. No frame is run, so the queries
 * have to reflect changes to transforms, masks and enabled flags at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size is static state, so it is set again before each test. Its aspect of 540 /
    // 960 = 0.5625 makes the view narrower than it is tall.
    void SetUp() override { Screen::SetSize(540, 960); }

    // The default tag makes the new camera a candidate for Camera::main(); pass another tag to
    // keep it out. The scene keeps the object, so callers only hold a reference.
    Camera& MakeCamera(const Vector3& position, const Vector3& euler, float fov = 60.0f,
                       std::string tag = "MainCamera") {
        SceneObject& object = app.scene().CreateObject("Camera");
        object.SetTag(std::move(tag));
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        Camera* camera = object.AddComponent<Camera>();
        camera->fieldOfView = fov;
        return *camera;
    }

    Application app;
};

TEST_F(CameraTest, ScreenPointAndRayRoundTrip) {
    struct Pose {
        Vector3 position, euler;
        float fov;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60.0f},
                          {{3, 5, -7}, {35, 20, 0}, 45.0f},
                          {{-2, 1, 4}, {-10, 200, 15}, 90.0f}};
    // The points are in camera space and all lie in front, but need not be in view. With a 45
    // degree field of view the half width at depth 3 is about 3 * 0.414 * 0.5625 = 0.70, so x =
    // 1.5 falls off screen and must still round-trip.
    const Vector3 locals[] = {{0, 0, 5}, {1.5f, -0.5f, 3}, {-2, 2, 10}, {0.1f, 0.2f, 0.5f}};
    for (const Pose& pose : poses) {
        Camera& camera = MakeCamera(pose.position, pose.euler, pose.fov);
        for (const Vector3& local : locals) {
            const Vector3 world = camera.transform().TransformPoint(local);
            const Vector3 screen = camera.WorldToScreenPoint(world);
            // Screen z is the depth along the camera's forward axis, not the distance to the eye:
            // (1.5, -0.5, 3) gives 3, though its length is about 3.39.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
            const Vector3 toPoint = world - ray.origin;
            // Projects the point onto the ray. A positive length rules out a ray pointing
            // backwards, and what remains after removing that part is the point's distance from
            // the ray.
            const float along = glm::dot(toPoint, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3f);
            // Needs the z from WorldToScreenPoint, because x and y alone only fix a ray.
            const Vector3 back = camera.ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
        }
    }
}

TEST_F(CameraTest, RightIsRightAndUpIsUpOnScreen) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    const Vector3 right = camera.WorldToScreenPoint({1, 0, 5});
    const Vector3 up = camera.WorldToScreenPoint({0, 1, 5});
    const Vector3 centre = camera.WorldToScreenPoint({0, 0, 5});
    // The centre is half of 540 by 960. Screen y grows upwards, as the check on the raised point
    // shows.
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_GT(right.x, centre.x);
    EXPECT_NEAR(right.y, centre.y, 1e-3f);
    EXPECT_GT(up.y, centre.y);
    // Behind the camera the depth is negative.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -1}).z, 0.0f);
}

TEST_F(CameraTest, CentreRayStartsOnTheNearPlaneAlongForward) {
    Camera& camera = MakeCamera({1, 2, 3}, {30, 60, 0});
    // Differs from the eye position by half a unit, so a ray starting at the eye itself would fail
    // the origin check.
    camera.nearClipPlane = 0.5f;
    const Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
    const Vector3 forward = camera.transform().forward();
    EXPECT_NEAR(glm::distance(ray.direction, forward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(ray.origin, Vector3(1, 2, 3) + forward * 0.5f), 0.0f, 1e-5f);
    // The top edge of the view is half the field of view above the axis.
    const Ray top = camera.ViewportPointToRay({0.5f, 1.0f});
    // The field of view is vertical: half of the default 60 degrees is 30.
    EXPECT_NEAR(math::Angle(top.direction, forward), 30.0f, 1e-2f);
}

TEST_F(CameraTest, FrustumKeepsWhatItSees) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 100.0f;
    struct Case {
        const char* what;
        Bounds bounds;
        bool seen;
    };
    // At depth 10 the view reaches about 10 * 0.577 * 0.5625 = 3.25 to each side. The box centred
    // at x = -4 is therefore seen only because it extends inwards over that edge; testing centres
    // alone would drop it.
    const Case cases[] = {
        {"ahead", Bounds({0, 0, 10}, Vector3(1)), true},
        {"behind", Bounds({0, 0, -10}, Vector3(1)), false},
        {"past the far plane", Bounds({0, 0, 150}, Vector3(1)), false},
        {"inside the near plane", Bounds({0, 0, 0.1f}, Vector3(0.1f)), false},
        {"far to the left", Bounds({-20, 0, 10}, Vector3(1)), false},
        {"far above", Bounds({0, 20, 10}, Vector3(1)), false},
        {"across the left edge", Bounds({-4, 0, 10}, Vector3(4, 1, 1)), true},
        {"around the camera", Bounds({0, 0, 0}, Vector3(5)), true},
    };
    // Taken after the clip planes are set, as the near and far cases depend on them.
    const FrustumPlanes planes = camera.frustumPlanes();
    for (const Case& c : cases) {
        EXPECT_EQ(geometry::TestPlanesAABB(planes, c.bounds), c.seen) << c.what;
    }
}

// The untagged camera is made first yet never becomes main, and of two tagged ones the earlier
// wins while it is enabled. Disabling the component and deactivating its object both remove a
// camera from the choice, and enabling it again restores its place.
TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.0f, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.object().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    // The tag plays no part in this list, but the second camera is left out because its object is
    // inactive.
    EXPECT_EQ(Camera::allCameras().size(), 2u);  // untagged and first
    (void)untagged;
}

// The requested path stays in renderingPath, while actualRenderingPath() gives the one used.
TEST_F(CameraTest, DeferredPathsFallBackToForward) {
    struct Case {
        RenderingPath asked;
        const char* drawn;
    };
    const Case cases[] = {{RenderingPath::UsePlayerSettings, "Forward"},
                          {RenderingPath::VertexLit, "VertexLit"},
                          {RenderingPath::Forward, "Forward"},
                          {RenderingPath::DeferredLighting, "Forward"},
                          {RenderingPath::DeferredShading, "Forward"}};
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    for (const Case& c : cases) {
        camera.renderingPath = c.asked;
        EXPECT_EQ(Camera::RenderingPathName(camera.actualRenderingPath()), c.drawn);
    }
    // The name function does no falling back itself; that happens before, in
    // actualRenderingPath().
    EXPECT_EQ(Camera::RenderingPathName(RenderingPath::DeferredShading), "DeferredShading");
}

TEST_F(CameraTest, RendererVisibilityFollowsTheMainCamera) {
    SceneObject& object = app.scene().CreateObject("Box");
    auto* renderer = object.AddComponent<MeshRenderer>();
    MeshShape shape;
    shape.primitive = MeshPrimitive::Box;
    renderer->SetShape(shape);
    object.transform().SetPosition({0, 0, 10});
    EXPECT_FALSE(renderer->isVisible());  // no main camera yet

    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(renderer->isVisible());
    // The bounds are in world space, so they follow the object's position.
    EXPECT_EQ(renderer->bounds().center, Vector3(0, 0, 10));
    camera.transform().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(renderer->isVisible());
    // Undoes the turn so that the layer mask alone can hide the box in the next check. The mask is
    // likewise restored before the renderer is disabled.
    camera.transform().SetEulerAngles({0, 0, 0});
    object.SetLayer(5);
    // Each layer is one bit of the mask: layer 5 is bit 32, and clearing it leaves the other
    // layers drawn. The -1 below has all bits set.
    camera.cullingMask = ~(1 << 5);
    EXPECT_FALSE(renderer->isVisible());
    camera.cullingMask = -1;
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->isVisible());
}

}  // namespace
}  // namespace platform

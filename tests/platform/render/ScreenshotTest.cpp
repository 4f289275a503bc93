/*
 * Draws real frames through the render service in a hidden window, then checks that the last one
 * can be read back and saved as a PNG with the same pixels, and that a save which cannot work is
 * logged. The order is fixed: register the render types, add the service, fill the scene, run a
 * frame, then read or save. Tests skip where the service cannot draw. The quality level is state
 * outside the application, so the fixture changes it before a test and sets it again after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Painter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// A little table: floor, walls, an extruded bevelled flipper, balls (one red by its own
// material instance), a glowing lamp, a laser with flares, a glass block, lights, and a
// score line drawn over it all.
class ScreenshotTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, but TearDown still runs, so the quality
    // level is set back on machines without a GL context too. The types are registered before the
    // service and before any component is added.
    void SetUp() override {
        RegisterRenderTypes();
        QualitySettings::SetQualityLevel(4);
        RenderOptions options;
        options.headless = false;
        options.window.width = 360;
        options.window.height = 640;
        options.window.hidden = true;
        options.window.vsync = false;
        render = &app.AddService<RenderService>(options);
        if (!render->drawing()) GTEST_SKIP() << "no GL context can be made here";
    }
    void TearDown() override { QualitySettings::SetQualityLevel(3); }

    // Returns the renderer so that the caller can go on to turn its object or touch its material.
    // Materials are passed as shared pointers: two calls given the same pointer share one
    // material.
    MeshRenderer& Add(const char* name, const MeshShape& shape, const Vector3& position,
                      const std::shared_ptr<Material>& material) {
        SceneObject& object = app.scene().CreateObject(name);
        object.transform().SetPosition(position);
        auto* renderer = object.AddComponent<MeshRenderer>();
        renderer->SetShape(shape);
        renderer->SetSharedMaterial(material);
        return *renderer;
    }
    static MeshShape Shape(MeshPrimitive primitive, const Vector3& size = Vector3(1.0f)) {
        MeshShape shape;
        shape.primitive = primitive;
        shape.size = size;
        return shape;
    }
    // Makes a new material on each call. Objects share one only when the caller keeps the result
    // and passes it twice, as with the balls and the lamps below.
    static std::shared_ptr<Material> Paint(const char* shader, const Color& color) {
        auto material = Material::Create(shader);
        material->SetColor(color);
        return material;
    }

    void BuildTable() {
        SceneObject& cameraObject = app.scene().CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        // Nine up and nine back, looking at a point one unit past the origin: the view direction
        // is (0, -9, 10), about 42 degrees downwards.
        cameraObject.transform().SetPosition({0, 9, -9});
        cameraObject.transform().LookAt({0, 0, 1});
        cameraObject.AddComponent<Camera>()->backgroundColor = Color(0.05f, 0.05f, 0.1f, 1);

        SceneObject& sun = app.scene().CreateObject("Sun");
        sun.transform().SetEulerAngles({55, 30, 0});
        auto* light = sun.AddComponent<Light>();
        light->lightType = LightType::Directional;
        light->intensity = 0.9f;
        light->shadows = LightShadows::Soft;

        Add("Floor", Shape(MeshPrimitive::Plane, {6, 1, 10}), {0, 0, 1},
            Paint("Standard", {0.2f, 0.45f, 0.2f, 1}));
        // The walls are 0.5 high and centred at 0.25, so they stand on the floor at y = 0. They
        // are 0.2 wide and centred at 3.1, so the inner faces lie at 3.0, the edge of the 6 wide
        // floor.
        for (float x : {-3.1f, 3.1f}) {
            Add("Wall", Shape(MeshPrimitive::Box, {0.2f, 0.5f, 10}), {x, 0.25f, 1},
                Paint("Standard", {0.6f, 0.4f, 0.2f, 1}));
        }
        MeshShape flipper;
        flipper.primitive = MeshPrimitive::Extrusion;
        // The outline runs from x = -0.2 to 1.7 with its thick end around the origin, so turning
        // the object swings the flipper about that end.
        flipper.outline = {{0, -0.25f},   {1.6f, -0.08f}, {1.7f, 0},
                           {1.6f, 0.08f}, {0, 0.25f},     {-0.2f, 0}};
        flipper.depth = 0.3f;
        flipper.bevel = 0.06f;
        auto& left = Add("FlipperLeft", flipper, {-1.8f, 0, -2.5f}, Paint("Standard", Color(0.9f)));
        left.transform().SetEulerAngles({0, 20, 0});
        auto& right =
            Add("FlipperRight", flipper, {1.8f, 0, -2.5f}, Paint("Standard", Color(0.9f)));
        // 160 is 180 - 20: the outline is symmetric about its long axis, so a plain turn mirrors
        // the left flipper and no negative scale is needed.
        right.transform().SetEulerAngles({0, 160, 0});

        MeshShape ball = Shape(MeshPrimitive::Sphere);
        ball.radius = 0.3f;
        auto chrome = Paint("Standard", Color(0.8f));
        chrome->SetFloat("_Glossiness", 0.9f);
        Add("Ball", ball, {-0.8f, 0.3f, 0}, chrome);
        // The red goes through the renderer's material(), not through chrome. Both balls were
        // given that pointer, so colouring it directly would turn the first ball red too.
        Add("ExtraBall", ball, {0.6f, 0.3f, 0.8f}, chrome).material()->SetColor({1, 0, 0, 1});

        auto lamp = Paint("Standard", {0.3f, 0.2f, 0, 1});
        lamp->SetColor("_EmissionColor", {1, 0.7f, 0.1f, 1});
        lamp->EnableKeyword("_EMISSION");
        MeshShape insert = Shape(MeshPrimitive::Cylinder);
        insert.radius = 0.25f;
        insert.height = 0.05f;
        for (float z : {2.5f, 3.2f, 3.9f}) Add("Lamp", insert, {-1.5f, 0.02f, z}, lamp);

        Add("Glass", Shape(MeshPrimitive::Box, {1.2f, 0.8f, 0.6f}), {1.4f, 0.4f, 3.5f},
            Paint("Transparent", {0.4f, 0.7f, 1, 0.35f}));

        SceneObject& beam = app.scene().CreateObject("Laser");
        auto* line = beam.AddComponent<LineRenderer>();
        line->positions = {{-2.9f, 0.4f, 5}, {2.9f, 0.4f, 5}};
        line->startWidth = line->endWidth = 0.15f;
        auto laser = Material::Create("LaserAdditive");
        laser->SetColor({1, 0.1f, 0.1f, 1});
        laser->SetTexture("_Mask", Texture::Builtin("stripes"));
        // The beam spans -2.9 to 2.9, a length of 5.8, so the scale along it comes to 5.8 / 8 * 4
        // = 2.9.
        laser->SetTextureScale("_Mask", {5.8f / 8.0f * 4.0f, 0});
        line->SetSharedMaterial(laser);
        for (float x : {-2.9f, 2.9f}) {
            SceneObject& end = app.scene().CreateObject("LaserEnd");
            end.transform().SetPosition({x, 0.4f, 5});
            auto* flare = end.AddComponent<LensFlare>();
            flare->color = {1, 0.2f, 0.2f, 1};
            flare->brightness = 0.6f;
            auto* glow = end.AddComponent<Light>();
            glow->color = {1, 0.2f, 0.2f, 1};
            glow->intensity = 1.5f;
            glow->range = 1.5f;
        }

        font = Font::Default();
        // The painter is called while later frames are drawn, after this method has returned. That
        // is why it captures the fixture and why the font is a member and not a local.
        render->AddOverlay([this](Painter& p) {
            // The band starts at 590 and is 50 high, so it ends exactly at the window's 640. The
            // test samples it at rows 620 and 630.
            p.FillRect({0, 590, 360, 50}, {0, 0, 0, 0.6f});
            if (font) p.DrawText(*font, "SCORE 12 345", {16, 605}, 28, {1, 0.9f, 0.3f, 1});
        });
    }

    Application app;
    // Points at the service that SetUp adds to the application, and is null before that.
    RenderService* render = nullptr;
    std::shared_ptr<Font> font;
};

TEST_F(ScreenshotTest, SavesTheLastFrameAsPngTheRightWayUp) {
    BuildTable();
    app.RunFrame(1.0f / 60.0f);
    // The ball rolls a little: from then on it casts its shadow.
    Transform& ball = app.scene().Find("Ball")->transform();
    ball.SetPosition(ball.position() + Vector3(0.01f, 0.0f, 0.0f));
    app.RunFrame(1.0f / 60.0f);
    PixelBuffer frame;
    ASSERT_TRUE(render->ReadLastFrame(frame));
    const std::string path = ::testing::TempDir() + "render_test.png";
    ASSERT_TRUE(render->SaveScreenshot(path));
    std::string error;
    auto saved = Texture::LoadFile(path, error);
    ASSERT_NE(saved, nullptr) << error;
    ASSERT_EQ(saved->width(), 360);
    ASSERT_EQ(saved->height(), 640);
    // Same pixels, same rows: the overlay band is at the top of both.
    for (const auto& [x, y] : {std::pair(20, 630), std::pair(180, 320), std::pair(300, 40)}) {
        const Color a = frame.At(x, y), b = saved->GetPixel(x, y);
        // One step of an 8-bit channel is about 0.0039, so this tolerance asks for equal pixels. A
        // flipped file would pair row 630 with row 9, the band with the table.
        EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-6f) << x << "," << y;
    }
    EXPECT_LT(frame.At(340, 620).g, 0.1f);  // dark band right of the score
    const auto& stats = render->stats();
    EXPECT_GT(stats.shadowDrawCalls, 0);
    // Eleven meshes (floor, two walls, two flippers, two balls, three lamps, the glass) and the
    // laser line make 12. Leaving one out of BuildTable lowers the count.
    EXPECT_GE(stats.visibleRenderers, 12);
    EXPECT_GT(stats.cpuMilliseconds, 0.0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ScreenshotTest, UnwritablePathIsReported) {
    BuildTable();
    app.RunFrame(1.0f / 60.0f);
    // A frame has been drawn by now, so the save fails because of its path and not for want of a
    // picture.
    LogCapture log;
    EXPECT_FALSE(render->SaveScreenshot("/nonexistent-dir/x.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write the screenshot"));
}

// Drawn straight into the window, a frame leaves nothing to read back, and saving says why.
TEST(ScreenshotWindowTest, FramesNotKeptCannotBeSaved) {
    RegisterRenderTypes();
    Application app;
    RenderOptions options;
    options.headless = false;
    options.window.width = 160;
    options.window.height = 120;
    options.window.hidden = true;
    options.window.vsync = false;
    // The one option that differs in kind from the fixture's, which leaves it at its default and
    // can read frames back.
    options.keepLastFrame = false;
    auto& render = app.AddService<RenderService>(options);
    if (!render.drawing()) GTEST_SKIP() << "no GL context can be made here";
    SceneObject& cameraObject = app.scene().CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    app.RunFrame(1.0f / 60.0f);
    // Shows that a frame did run, so the failures below come from its not being kept.
    EXPECT_GT(render.stats().cpuMilliseconds, 0.0);
    PixelBuffer frame;
    EXPECT_FALSE(render.ReadLastFrame(frame));
    LogCapture log;
    EXPECT_FALSE(render.SaveScreenshot(::testing::TempDir() + "not_kept.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "frames go straight to the window"));
}

}  // namespace
}  // namespace platform

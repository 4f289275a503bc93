/*
 * Renders small scenes through the whole engine and judges them by the pixels read back. The
 * fixture opens a hidden window with a GL context, a test adds objects, lights or overlays, Draw
 * runs one frame and copies it out, and At projects a world point through the camera to find the
 * pixel to check. Each fixture test runs for desktop GL and for GLES, and is skipped where no
 * context can be made. Shader globals and the quality level are static, so the fixture resets them
 * before and after each test. A final test covers the service without a window.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Painter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// With the 60 degree camera, the frame at depth 3 spans 3 * tan(30) = 1.73 units each way, or
// about 28 pixels to a unit. The positions checked below rely on this scale.
constexpr int kSize = 96;

// The weights add up to 1, so a grey keeps its value and tests can compare the result directly
// with a light level.
float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance) {
    // Compares channel by channel and leaves alpha out.
    const Vector3 d = glm::abs(Vector3(actual) - Vector3(expected));
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

std::shared_ptr<Material> MakeMaterial(const char* shader, const Color& color) {
    auto material = Material::Create(shader);
    material->SetColor(color);
    return material;
}

// A small offscreen frame with a camera at the origin looking along +z over a black
// background, no lights and no ambient light, unless a test adds them.
class RenderPixels : public ::testing::TestWithParam<GraphicsApi> {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        QualitySettings::SetQualityLevel(3);
        Shader::ResetGlobals();
        // Has to follow ResetGlobals, which would otherwise undo it. Black ambient light means
        // that a lit surface shows nothing until a test adds light.
        Shader::SetGlobalColor("_AmbientLight", Color(0, 0, 0, 1));
        Open();
        if (!render->drawing()) {
            GTEST_SKIP() << "no GL context can be made here (" << render->apiName()
                         << "); run with SDL_VIDEODRIVER=offscreen on a machine with EGL and Mesa";
        }
    }
    // A new application, window and GL context with the camera in it.
    void Open() {
        // The old application goes first; assigning over it would build the new one while the old
        // one and its context were still alive. Its scene goes with it, so references from Add or
        // AddLight must not be used after a second Open.
        app.reset();
        RenderOptions options;
        options.headless = false;
        options.window.width = kSize;
        options.window.height = kSize;
        options.window.hidden = true;
        options.window.vsync = false;
        options.window.api = GetParam();
        app = std::make_unique<Application>();
        render = &app->AddService<RenderService>(options);
        // Without a context no camera is made and the pointer is not set; SetUp skips the test
        // right after this.
        if (!render->drawing()) return;
        SceneObject& cameraObject = app->scene().CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        camera = cameraObject.AddComponent<Camera>();
        camera->backgroundColor = Color(0, 0, 0, 1);
        camera->fieldOfView = 60.0f;
    }
    void TearDown() override {
        Shader::ResetGlobals();
        QualitySettings::SetQualityLevel(3);
    }

    // The size goes into the mesh shape, not into the transform's scale. The returned renderer
    // belongs to the scene and lasts until its object is destroyed or Open is called again.
    MeshRenderer& Add(const char* name, MeshPrimitive primitive, const Vector3& position,
                      std::shared_ptr<Material> material, const Vector3& size = Vector3(1.0f)) {
        SceneObject& object = app->scene().CreateObject(name);
        object.transform().SetPosition(position);
        auto* renderer = object.AddComponent<MeshRenderer>();
        MeshShape shape;
        shape.primitive = primitive;
        shape.size = size;
        renderer->SetShape(shape);
        renderer->SetSharedMaterial(std::move(material));
        return *renderer;
    }

    Light& AddLight(LightType type, const Vector3& position, const Vector3& euler) {
        SceneObject& object = app->scene().CreateObject("Light");
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        auto* light = object.AddComponent<Light>();
        light->lightType = type;
        return *light;
    }

    // Draws once where it stands, then moves it a hair: from then on it counts as moving.
    void SetMoving(MeshRenderer& renderer) {
        // The first Draw is needed so that the renderer has been seen at rest. The shift of 0.0001
        // is far below a pixel, so expected positions still hold, but it takes effect in the next
        // Draw alone.
        Draw();
        Transform& t = renderer.transform();
        t.SetPosition(t.position() + Vector3(0.0f, 0.0f, 1e-4f));
    }

    const PixelBuffer& Draw() {
        app->RunFrame(1.0f / 60.0f);
        // Reports without stopping, since gtest's fatal assertions cannot be used in a function
        // that returns a value. The returned reference is to the shared frame, which the next Draw
        // overwrites.
        EXPECT_TRUE(render->ReadLastFrame(frame));
        return frame;
    }
    // The frame's pixel where `world` lands.
    Color At(const Vector3& world) const {
        // Uses the camera as it is now, so it matches the last frame only while the camera and the
        // window size are unchanged. Coordinates are cut to whole pixels; points should lie well
        // inside a shape, not on its edge.
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Owns the service, the scene and the camera; the two raw pointers below point into it.
    std::unique_ptr<Application> app;
    RenderService* render = nullptr;
    Camera* camera = nullptr;
    PixelBuffer frame;
};

TEST_P(RenderPixels, LitBoxIsBrighterOnTheLightSideInEveryPath) {
    // Turned 45 degrees so two faces look at the camera; the light travels toward +x, so
    // it reaches the left face (normal toward -x) and not the right one.
    MeshRenderer& box =
        Add("Box", MeshPrimitive::Box, {0, 0, 3}, MakeMaterial("Standard", Color(1.0f)));
    box.transform().SetEulerAngles({0, 45, 0});
    // No gloss, so highlights do not disturb the brightness worked out below.
    box.material()->SetFloat("_Glossiness", 0.0f);
    // Turning +z by 90 degrees about y sends the light along +x.
    AddLight(LightType::Directional, {0, 0, 0}, {0, 90, 0}).intensity = 1.0f;
    Shader::SetGlobalColor("_AmbientLight", Color(0.2f, 0.2f, 0.2f, 1));
    for (RenderingPath path :
         {RenderingPath::Forward, RenderingPath::VertexLit, RenderingPath::DeferredShading}) {
        camera->renderingPath = path;
        Draw();
        const float left = Luma(At({-0.35f, 0, 3}));
        const float right = Luma(At({0.35f, 0, 3}));
        const std::string name(Camera::RenderingPathName(path));
        // The left face is 45 degrees off the light: cos(45) = 0.707 plus 0.2 of ambient light.
        // The right face is turned away and keeps the ambient part alone.
        EXPECT_NEAR(left, 0.2f + 0.707f, 0.06f) << name;
        EXPECT_NEAR(right, 0.2f, 0.03f) << name;
        EXPECT_TRUE(Near(At({0, 2, 3}), Color(0, 0, 0, 1), 0.01f)) << name;
    }
}

TEST_P(RenderPixels, EmissiveLampShowsItsColourInTheDark) {
    MeshRenderer& lamp =
        Add("Lamp", MeshPrimitive::Sphere, {0, 0, 3}, MakeMaterial("Standard", Color(0.2f)));
    Material* material = lamp.material();
    material->SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));
    Draw();
    // The emission colour is already set, yet it has no effect until the keyword is on. With no
    // light in the scene the lamp stays black.
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(0, 0, 0, 1), 0.02f)) << "emission without its keyword";
    material->EnableKeyword("_EMISSION");
    Draw();
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(1, 0.5f, 0, 1), 0.02f));
}

TEST_P(RenderPixels, PointLightReachesOnlyItsRange) {
    MeshRenderer& wall = Add("Wall", MeshPrimitive::Quad, {0, 0, 3},
                             MakeMaterial("Standard", Color(1.0f)), {4, 4, 1});
    wall.material()->SetFloat("_Glossiness", 0.0f);
    // The light stands 0.4 in front of the wall with a range of 1. The nearest corner of the wall,
    // at (-2, 2), is about 2.4 away, so lighting at the corners finds nothing.
    Light& light = AddLight(LightType::Point, {-0.8f, 0, 2.6f}, {0, 0, 0});
    light.range = 1.0f;
    light.color = Color(0, 1, 0, 1);
    // A wall that stands still is lit at its corners only, out of this small light's reach.
    Draw();
    EXPECT_LT(At({-0.8f, 0, 3}).g, 0.02f);
    // Once it moves it is lit per pixel.
    SetMoving(wall);
    Draw();
    EXPECT_GT(At({-0.8f, 0, 3}).g, 0.5f);
    // The light is green, so a white wall must show no red.
    EXPECT_LT(At({-0.8f, 0, 3}).r, 0.02f);
    // This point is 1.6 to the side of the light, about 1.65 away in all and beyond its range.
    EXPECT_TRUE(Near(At({0.8f, 0, 3}), Color(0, 0, 0, 1), 0.01f));
    // The wall already counts as moving, so the dark result comes from the light being off.
    light.SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At({-0.8f, 0, 3}), Color(0, 0, 0, 1), 0.01f));
}

TEST_P(RenderPixels, LineStripDrawsAFacingRibbon) {
    SceneObject& object = app->scene().CreateObject("Line");
    auto* line = object.AddComponent<LineRenderer>();
    line->positions = {{-1, -0.5f, 3}, {0, 0.5f, 3}, {1, -0.5f, 3}};
    line->startWidth = line->endWidth = 0.15f;
    line->SetSharedMaterial(MakeMaterial("Unlit", Color(0, 1, 0, 1)));
    Draw();
    EXPECT_TRUE(Near(At({-0.5f, 0, 3}), Color(0, 1, 0, 1), 0.02f));
    EXPECT_TRUE(Near(At({0.5f, 0, 3}), Color(0, 1, 0, 1), 0.02f));
    // Lies under the peak, between the two arms, and shows that the strip is a ribbon and not a
    // filled triangle.
    EXPECT_TRUE(Near(At({0, -0.3f, 3}), Color(0, 0, 0, 1), 0.01f));

    // The beam shader adds its masked colour to what is behind.
    auto laser = Material::Create("LaserAdditive");
    laser->SetColor({1, 0, 0, 1});
    // A white mask leaves the beam colour unchanged, so the sum below is easy to predict.
    laser->SetTexture("_Mask", Texture::White());
    line->SetSharedMaterial(laser);
    line->positions = {{-1, 0, 3}, {1, 0, 3}};
    line->startWidth = line->endWidth = 0.4f;
    camera->backgroundColor = Color(0, 0, 0.5f, 1);
    Draw();
    // Red added to the half blue background gives (1, 0, 0.5). Ordinary blending at full alpha
    // would have hidden the blue.
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(1, 0, 0.5f, 1), 0.04f));
}

TEST_P(RenderPixels, AlphaBlendedObjectMixesWithTheOpaqueOneBehind) {
    Add("Back", MeshPrimitive::Quad, {0, 0, 4}, MakeMaterial("Unlit", Color(1, 0, 0, 1)),
        {4, 4, 1});
    auto glass = MakeMaterial("Unlit", Color(0, 0, 1, 0.5f));
    // Switched to fading the way the obstruction handler does it.
    glass->SetInt("_SrcBlend", 5);
    glass->SetInt("_DstBlend", 10);
    glass->SetInt("_ZWrite", 0);
    glass->SetRenderQueue(3000);
    Add("Front", MeshPrimitive::Quad, {0, 0, 3}, glass, {1, 1, 1});
    Draw();
    // Half of the blue glass plus half of the red behind it.
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(0.5f, 0, 0.5f, 1), 0.03f));
    // The sight line to this point passes depth 3 at x = 1.125, outside the front quad's edge at
    // 0.5, so the back shows alone.
    EXPECT_TRUE(Near(At({1.5f, 0, 4}), Color(1, 0, 0, 1), 0.02f));

    // Back to opaque: the front hides the back.
    glass->SetInt("_SrcBlend", 1);
    glass->SetInt("_DstBlend", 0);
    glass->SetInt("_ZWrite", 1);
    glass->SetRenderQueue(-1);
    Draw();
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(0, 0, 1, 1), 0.02f));

    // A Transparent shader over an opaque one: drawn after it whatever the order made.
    Shader::SetGlobalColor("_AmbientLight", Color(1, 1, 1, 1));
    auto lit = MakeMaterial("Transparent", Color(0, 1, 0, 0.25f));
    lit->SetFloat("_Glossiness", 0.0f);
    Add("Tinted", MeshPrimitive::Quad, {0, 1, 2}, lit, {1, 1, 1});
    Draw();
    // Alpha 0.25 keeps a quarter of the green and three quarters of the red. White ambient light
    // leaves the material's own colour as it is.
    EXPECT_TRUE(Near(At({0, 1, 2}), Color(0.75f, 0.25f, 0, 1), 0.03f));
}

TEST_P(RenderPixels, AlphaTestCutsBelowTheCutoff) {
    // Left half transparent, right half opaque white.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Alpha 40 of 255 is about 0.16, which must fall below the default cutoff, while 255
            // must pass it.
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(x < 2 ? 40 : 255)});
        }
    }
    auto texture = std::make_shared<Texture>(4, 4, std::move(rgba));
    // Nearest filtering without mip levels keeps the two alpha values from blending into one in
    // between.
    texture->SetFilter(TextureFilter::Nearest);
    texture->SetMipmaps(false);
    camera->backgroundColor = Color(1, 0, 0, 1);
    for (const char* shader : {"Cutout", "Unlit"}) {
        auto cut = MakeMaterial(shader, Color(1));
        cut->SetMainTexture(texture);
        // Cutout tests alpha by itself; Unlit does so once this keyword is on.
        if (std::string(shader) == "Unlit") cut->EnableKeyword("_ALPHATEST_ON");
        Shader::SetGlobalColor("_AmbientLight", Color(1, 1, 1, 1));
        MeshRenderer& quad = Add("Cut", MeshPrimitive::Quad, {0, 0, 3}, cut, {2, 2, 1});
        Draw();
        EXPECT_TRUE(Near(At({-0.5f, 0, 3}), Color(1, 0, 0, 1), 0.02f)) << shader;
        EXPECT_TRUE(Near(At({0.5f, 0, 3}), Color(1, 1, 1, 1), 0.02f)) << shader;
        // A higher cutoff cuts the opaque half too.
        cut->SetFloat("_Cutoff", 1.01f);
        Draw();
        EXPECT_TRUE(Near(At({0.5f, 0, 3}), Color(1, 0, 0, 1), 0.02f)) << shader;
        // Both rounds use the same place, so the first quad has to go before the second shader is
        // judged.
        app->scene().Destroy(quad.object());
    }
}

TEST_P(RenderPixels, FarMipMappedTextureShowsTheMeanOfItsTexels) {
    // Black and white columns: far away, every mip level below the top one is mid grey. Odd
    // and uneven sizes have levels of their own that must be complete too; the levels are
    // made at the upload or, as for scene art, before it.
    struct Case {
        int width, height;
        bool prepared;
    };
    // Halving 45 by 7 gives 22 by 3, then 11 by 1, 5 by 1, 2 by 1 and 1 by 1. GL samples a texture
    // with an incomplete chain as black, so a missing or wrongly sized level shows up as a dark
    // pixel.
    for (const auto& [width, height, prepared] :
         {Case{64, 64, false}, Case{45, 7, false}, Case{64, 64, true}, Case{45, 7, true}}) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Alternating 255 and 0 averages to about half: exactly 0.5 for 64 columns, and 23
                // white of 45, or 0.51, for the odd width.
                const std::uint8_t v = x % 2 ? 0 : 255;
                rgba.insert(rgba.end(), {v, v, v, 255});
            }
        }
        auto texture = std::make_shared<Texture>(width, height, std::move(rgba));
        if (prepared) texture->PrepareMipLevels();
        auto material = MakeMaterial("Unlit", Color(1));
        material->SetMainTexture(texture);
        // At depth 60 the two-unit quad is less than three pixels wide, so many columns fall on
        // one pixel and a coarse level is sampled.
        MeshRenderer& quad = Add("Far", MeshPrimitive::Quad, {0, 0, 60}, material, {2, 2, 1});
        Draw();
        EXPECT_TRUE(Near(At({0, 0, 60}), Color(0.5f, 0.5f, 0.5f, 1), 0.08f))
            << width << "x" << height << (prepared ? " prepared" : "");
        // Holds in both cases: levels prepared in advance are let go once they are uploaded.
        EXPECT_TRUE(texture->mipLevels().empty());
        app->scene().Destroy(quad.object());
    }
}

TEST_P(RenderPixels, MipLevelsFinerThanTheScreenWaitUntilItGrows) {
    // Black and white columns, seen close up: eight columns across the frame.
    constexpr int kSide = 512;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::uint8_t v = x % 2 ? 0 : 255;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    }
    auto material = MakeMaterial("Unlit", Color(1));
    material->SetMainTexture(std::make_shared<Texture>(kSide, kSide, std::move(rgba)));
    // Shows 8 of the 512 columns across the quad, so each one is several pixels wide. Grey can
    // then come from a missing level alone, not from distance.
    material->SetMainTextureScale(Vector2(8.0f / kSide));
    Add("Close", MeshPrimitive::Quad, {0, 0, 1.5f}, material, {2, 2, 1});
    // The darkest and the brightest pixel across the middle row.
    const auto spread = [this] {
        // Draws anew on each call and takes its width and height from the frame, so it also works
        // after the resize.
        Draw();
        float low = 1.0f, high = 0.0f;
        for (int x = 0; x < frame.width; ++x) {
            const float luma = Luma(frame.At(x, frame.height / 2));
            low = std::min(low, luma);
            high = std::max(high, luma);
        }
        return std::pair{low, high};
    };
    // 512 texels are more than three times the 96-pixel screen: the columns' own level is
    // left out and the next one, mid grey, is all there is.
    const auto [greyLow, greyHigh] = spread();
    EXPECT_NEAR(greyLow, 0.5f, 0.05f);
    EXPECT_NEAR(greyHigh, 0.5f, 0.05f);
    // A larger screen brings the columns back.
    render->window()->SetSize(400, 400);
    const auto [low, high] = spread();
    EXPECT_LT(low, 0.1f);
    EXPECT_GT(high, 0.9f);
}

TEST_P(RenderPixels, SceneArtLetsGoOfItsPixelsOnceDrawnAndReadsThemBackForANewContext) {
    // A green picture on file, named as scene data names its art.
    camera->backgroundColor = Color(0, 1, 0, 1);
    Draw();
    // The API's number in the name keeps the two runs of this test from sharing a file.
    const std::string file =
        ::testing::TempDir() + "art_" + std::to_string(static_cast<int>(GetParam())) + ".png";
    ASSERT_TRUE(render->SaveScreenshot(file));
    std::string error;
    auto art = Assets::Load<Texture>(file, error);
    ASSERT_NE(art, nullptr) << error;
    // Not readable means that the pixels in memory may be dropped after the upload, which is
    // checked below.
    EXPECT_FALSE(art->readable());
    // With a black background, green in the frame can come from the picture alone.
    camera->backgroundColor = Color(0, 0, 0, 1);
    auto material = MakeMaterial("Unlit", Color(1));
    material->SetMainTexture(art);
    Add("Art", MeshPrimitive::Quad, {0, 0, 3}, material, {2, 2, 1});
    Draw();
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(0, 1, 0, 1), 0.02f));
    EXPECT_TRUE(art->pixels().empty());
    // The size must stay known after the pixels are gone.
    EXPECT_EQ(art->width(), kSize);
    // Sampling still changes without the pixels.
    art->SetFilter(TextureFilter::Nearest);
    Draw();
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(0, 1, 0, 1), 0.02f));

    // A new context has never had the pixels: they come back from the file.
    Open();
    Add("Art", MeshPrimitive::Quad, {0, 0, 3}, material, {2, 2, 1});
    // Started after Open, so it counts just the errors logged while the picture is read back and
    // drawn.
    LogCapture log;
    Draw();
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(0, 1, 0, 1), 0.02f));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The asset cache is static, so it is emptied here to keep this picture from lasting into
    // other tests.
    Assets::ClearCache();
}

TEST_P(RenderPixels, DirectionalLightCastsShadowsAtHigherQuality) {
    camera->transform().SetPosition({0, 6, -6});
    camera->transform().LookAt({0, 0, 0});
    Add("Floor", MeshPrimitive::Plane, {0, 0, 0}, MakeMaterial("Standard", Color(1.0f)),
        {10, 1, 10})
        .material()
        ->SetFloat("_Glossiness", 0.0f);
    MeshRenderer& block =
        Add("Block", MeshPrimitive::Box, {0, 1.5f, 0}, MakeMaterial("Standard", Color(1.0f)));
    // Turned 90 degrees about x, the light shines straight down, so the block's shadow is its own
    // footprint: 0.5 each way around the origin.
    Light& sun = AddLight(LightType::Directional, {0, 10, 0}, {90, 0, 0});
    sun.shadows = LightShadows::Hard;
    Shader::SetGlobalColor("_AmbientLight", Color(0.1f, 0.1f, 0.1f, 1));
    // The floor under the block's front edge is in view and in its shadow once the block
    // moves; what stands still casts none.
    const Vector3 shaded(0, 0, -0.4f), open(2.5f, 0, -0.4f);
    Draw();
    // Nothing has moved yet, so the spot under the block is as bright as the open floor.
    EXPECT_NEAR(Luma(At(shaded)), Luma(At(open)), 0.03f);
    SetMoving(block);
    Draw();
    // Full light plus 0.1 of ambient light is capped at 1. In the shadow the ambient part is left.
    EXPECT_NEAR(Luma(At(open)), 1.0f, 0.03f);
    EXPECT_NEAR(Luma(At(shaded)), 0.1f, 0.03f);

    // The shadow takes the global shadow colour.
    Shader::SetGlobalColor("_ShadowColor", Color(0, 0, 1, 1));
    Draw();
    // The blue shadow adds to the ambient light: red and green stay at 0.1 and blue is capped at
    // 1.
    EXPECT_TRUE(Near(At(shaded), Color(0.1f, 0.1f, 1.0f, 1), 0.04f));
    Shader::SetGlobalColor("_ShadowColor", Color(0, 0, 0, 1));

    // Two levels down, shadows are off. The block still counts as moving, so the even brightness
    // below is due to the level.
    QualitySettings::SetQualityLevel(QualitySettings::GetQualityLevel() - 2);  // no shadows
    ASSERT_FALSE(QualitySettings::current().shadows);
    Draw();
    EXPECT_NEAR(Luma(At(shaded)), Luma(At(open)), 0.03f);
}

// The floor (a plane, or a solid box that stops the light) takes the shadow where the caster
// is now, wherever it moves on the screen, and nowhere else.
TEST_P(RenderPixels, ShadowFollowsItsCasterOverALargeFloor) {
    camera->transform().SetPosition({0, 6, -6});
    camera->transform().LookAt({0, 0, 0});
    Light& sun = AddLight(LightType::Directional, {0, 10, 0}, {90, 0, 0});
    sun.shadows = LightShadows::Hard;
    Shader::SetGlobalColor("_AmbientLight", Color(0.1f, 0.1f, 0.1f, 1));
    for (MeshPrimitive floor : {MeshPrimitive::Plane, MeshPrimitive::Box}) {
        SCOPED_TRACE(floor == MeshPrimitive::Plane ? "plane" : "box");
        // A unit-high box around the origin has its top face at 0.5.
        const float top = floor == MeshPrimitive::Box ? 0.5f : 0.0f;
        MeshRenderer& ground =
            Add("Floor", floor, {0, 0, 0}, MakeMaterial("Standard", Color(1.0f)), {10, 1, 10});
        ground.material()->SetFloat("_Glossiness", 0.0f);
        // Floats above the floor, its underside 0.75 over the top face, so its shadow falls
        // straight below it.
        MeshRenderer& block = Add("Block", MeshPrimitive::Box, {-2.5f, top + 1.0f, 0},
                                  MakeMaterial("Standard", Color(1.0f)), Vector3(0.5f));
        // Once the block counts as moving, it can be set down elsewhere and still cast a shadow.
        SetMoving(block);
        const Vector3 left(-2.5f, top, 0), right(2.5f, top, 0);
        Draw();
        EXPECT_NEAR(Luma(At(left)), 0.1f, 0.03f);
        EXPECT_NEAR(Luma(At(right)), 1.0f, 0.03f);
        block.transform().SetPosition({2.5f, top + 1.0f, 0});
        Draw();
        // The old place must be fully lit again; a shadow kept from the last frame would fail
        // here.
        EXPECT_NEAR(Luma(At(left)), 1.0f, 0.03f);
        EXPECT_NEAR(Luma(At(right)), 0.1f, 0.03f);
        // Both go before the next round, whose floor stands at the same place.
        app->scene().Destroy(ground.object());
        app->scene().Destroy(block.object());
        Draw();
    }
}

TEST_P(RenderPixels, ReducedRenderScaleFillsTheWholeFrame) {
    QualitySettings::SetQualityLevel(0);
    ASSERT_LT(QualitySettings::current().renderScale, 1.0f);
    Add("Wall", MeshPrimitive::Quad, {0, 0, 3}, MakeMaterial("Unlit", Color(0, 1, 0, 1)),
        {1, 1, 1});
    Draw();
    // Drawn at a smaller size, stretched back to the screen: same place, same size.
    EXPECT_EQ(frame.width, kSize);
    EXPECT_EQ(frame.height, kSize);
    // The quad reaches 0.5 from the centre: the first two points lie inside it and the third
    // outside. A small picture left unstretched would shift or shrink the quad and miss at least
    // one of them.
    EXPECT_TRUE(Near(At({0, 0, 3}), Color(0, 1, 0, 1), 0.02f));
    EXPECT_TRUE(Near(At({0.35f, 0.35f, 3}), Color(0, 1, 0, 1), 0.02f));
    EXPECT_TRUE(Near(At({0.8f, 0.8f, 3}), Color(0, 0, 0, 1), 0.02f));
}

TEST_P(RenderPixels, MarkerLandsWhereTheCameraMathSaysFromAnyPose) {
    camera->transform().SetPosition({2, 1, -1});
    // Turning about all three axes makes a wrong rotation order or sign show, which a camera that
    // looks straight ahead would hide.
    camera->transform().SetEulerAngles({10, -25, 5});
    // Given in the camera's own space: 0.8 right, 0.5 down and 4 ahead, so the marker is in view
    // whatever the pose.
    const Vector3 spot = camera->transform().TransformPoint({0.8f, -0.5f, 4});
    Add("Marker", MeshPrimitive::Sphere, spot, MakeMaterial("Unlit", Color(1, 1, 0, 1)),
        Vector3(1.0f));
    Draw();
    EXPECT_TRUE(Near(At(spot), Color(1, 1, 0, 1), 0.02f));
    // The mirrored spot (left instead of right) stays empty.
    EXPECT_TRUE(
        Near(At(camera->transform().TransformPoint({-0.8f, -0.5f, 4})), Color(0, 0, 0, 1), 0.01f));
}

TEST_P(RenderPixels, LensFlareGlowsAtItsObject) {
    SceneObject& object = app->scene().CreateObject("Flare");
    object.transform().SetPosition({0.5f, 0, 3});
    auto* flare = object.AddComponent<LensFlare>();
    flare->color = Color(0, 1, 1, 1);
    flare->brightness = 2.0f;
    Draw();
    const Color centre = At({0.5f, 0, 3});
    EXPECT_GT(centre.g, 0.7f);
    // Exact equality holds because the tint has the same green and blue, which must go through the
    // same steps.
    EXPECT_EQ(centre.g, centre.b);
    EXPECT_LT(centre.r, 0.01f);
    // One unit to the side there is no glow left, so the flare is a local spot and not a tint over
    // the frame.
    EXPECT_TRUE(Near(At({-0.5f, 0, 3}), Color(0, 0, 0, 1), 0.01f));
    flare->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At({0.5f, 0, 3}), Color(0, 0, 0, 1), 0.01f));
}

TEST_P(RenderPixels, OverlaysDrawInOrderOverTheSceneInsideTheirClip) {
    Add("Box", MeshPrimitive::Box, {0, 0, 3}, MakeMaterial("Unlit", Color(1, 0, 0, 1)), {4, 4, 1});
    std::vector<int> order;
    // Added first but with order 10, so it must run after the one below, which takes the default
    // order. Both callbacks refer to locals of this test, so no frame may run once its body has
    // ended.
    const int late = render->AddOverlay(
        [&](Painter& p) {
            order.push_back(2);
            p.PushClip({0, 0, 48, 96});
            p.FillRect(p.screen(), Color(0, 1, 0, 0.5f));
            p.PopClip();
        },
        10);
    render->AddOverlay([&](Painter& p) {
        order.push_back(1);
        p.FillRect({0, 0, 96, 10}, Color(0, 0, 1, 1));
    });
    Draw();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Left of the clip's edge at x = 48: half green over the red box. At x = 70 the same fill must
    // leave no trace.
    EXPECT_TRUE(Near(frame.At(20, 50), Color(0.5f, 0.5f, 0, 1), 0.03f));
    EXPECT_TRUE(Near(frame.At(70, 50), Color(1, 0, 0, 1), 0.02f));
    EXPECT_TRUE(Near(frame.At(70, 5), Color(0, 0, 1, 1), 0.02f));
    // Half green over blue proves the order; drawn the other way round, the blue would cover the
    // green.
    EXPECT_TRUE(Near(frame.At(20, 5), Color(0, 0.5f, 0.5f, 1), 0.03f));
    render->RemoveOverlay(late);
    Draw();
    EXPECT_TRUE(Near(frame.At(20, 50), Color(1, 0, 0, 1), 0.02f));
    EXPECT_GT(render->stats().drawCalls, 1);
    // With the late overlay removed, the blue bar alone is left to draw.
    EXPECT_EQ(render->stats().overlayDrawCalls, 1);
}

TEST_P(RenderPixels, TextDrawsGlyphsInTheBox) {
    auto font = Font::Default();
    // A missing font fails this test, unlike the font tests, which skip.
    ASSERT_NE(font, nullptr);
    render->AddOverlay([&](Painter& p) { p.DrawText(*font, "Hi", {10, 40}, 24, Color(1)); });
    Draw();
    const Vector2 size = font->MeasureText("Hi", 24);
    int lit = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The text position is the box's lower corner, so the box runs from (10, 40) by the
            // measured size. Bright pixels outside it mean that drawing and measuring disagree.
            const bool inBox = x >= 10 && x < 10 + size.x && y >= 40 && y < 40 + size.y;
            if (Luma(frame.At(x, y)) > 0.5f) (inBox ? lit : outside)++;
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(outside, 0);
}

TEST_P(RenderPixels, LandscapeAfterAResizeDrawsAtTheNewSize) {
    const Vector3 spot(1.2f, 0.3f, 4);
    Add("Marker", MeshPrimitive::Box, spot, MakeMaterial("Unlit", Color(1, 0, 1, 1)),
        Vector3(0.3f));
    // Just the width doubles, so mixing up width and height or keeping the old aspect ratio would
    // show.
    render->window()->SetSize(kSize * 2, kSize);
    Draw();
    ASSERT_EQ(Screen::width(), kSize * 2);
    ASSERT_EQ(Screen::height(), kSize);
    EXPECT_EQ(frame.width, kSize * 2);
    EXPECT_EQ(frame.height, kSize);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_TRUE(Near(At(spot), Color(1, 0, 1, 1), 0.02f));
}

// A lamp lights the floor around it whether it is emissive or an unlit insert that names the
// colour it sheds.
TEST_P(RenderPixels, LitLampLightsTheFloorAroundItFromTheSimpleLevelUp) {
    camera->transform().SetPosition({0, 4, 0});
    // Looks straight down at the lamp from 4 units above the floor.
    camera->transform().SetEulerAngles({90, 0, 0});
    Add("Floor", MeshPrimitive::Plane, {0, 0, 0}, MakeMaterial("Standard", Color(0.5f)),
        {10, 1, 10});
    auto emissive = MakeMaterial("Standard", Color(0.2f));
    emissive->EnableKeyword("_EMISSION");
    emissive->SetColor("_EmissionColor", Color(1, 0.3f, 0, 1));
    auto insert = MakeMaterial("Unlit", Color(1, 0.3f, 0, 1));
    insert->SetColor("_GlowColor", Color(1, 0.3f, 0, 1));
    // Reaches 0.3 from the centre, so the point beside it lies on the floor, 0.25 past the edge.
    // With no lights and black ambient light, brightness there comes from the lamp's glow.
    MeshRenderer& lamp =
        Add("Lamp", MeshPrimitive::Box, {0, 0.005f, 0}, emissive, {0.6f, 0.01f, 0.6f});
    const Vector3 beside(0.55f, 0, 0);
    for (const auto& material : {emissive, insert}) {
        lamp.SetSharedMaterial(material);
        for (int level = 0; level < static_cast<int>(QualitySettings::levels().size()); ++level) {
            QualitySettings::SetQualityLevel(level);
            const QualityLevel& quality = QualitySettings::current();
            SCOPED_TRACE(quality.name + " " + material->shader().name());
            Draw();
            Draw();
            // Checked at each level, since changing levels switches halos and bloom on or off.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_TRUE(Near(At({0, 0.01f, 0}), Color(1, 0.3f, 0, 1), 0.03f))
                << "the lamp's own colour";
            // Either halos or bloom may supply the glow; the next line pins its start to level 2.
            const bool glows = quality.lampHalos || quality.bloomDivisor > 0;
            EXPECT_EQ(glows, level >= 2);
            if (glows) {
                EXPECT_GT(At(beside).r, 0.05f);
                // The glow colour has no blue, so red must lead; a plain white glow would pass the
                // check above but fail here.
                EXPECT_GT(At(beside).r, At(beside).b + 0.03f) << "in the lamp's colour";
            } else {
                EXPECT_TRUE(Near(At(beside), Color(0, 0, 0, 1), 0.01f));
            }
            EXPECT_TRUE(Near(At({1.8f, 0, 1.8f}), Color(0, 0, 0, 1), 0.01f))
                << "only near the lamp";
        }
    }
    // The lamp still wears the insert from the last round, so this change acts on it directly.
    // Level 3 is one that glows, so the dark floor is due to the colour.
    insert->SetColor("_GlowColor", Color(0, 0, 0, 1));
    QualitySettings::SetQualityLevel(3);
    Draw();
    EXPECT_TRUE(Near(At(beside), Color(0, 0, 0, 1), 0.01f)) << "a dark lamp sheds nothing";
}

TEST_P(RenderPixels, BloomBuffersFollowTheWindowSize) {
    auto lampMaterial = MakeMaterial("Unlit", Color(1, 1, 1, 1));
    // Marks the unlit sphere as a lamp, so there is something for bloom to work on.
    lampMaterial->EnableKeyword("_EMISSION");
    Add("Lamp", MeshPrimitive::Sphere, {0, 0, 3}, lampMaterial);
    QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::levels().size()) - 1);
    const int divisor = QualitySettings::current().bloomDivisor;
    ASSERT_GT(divisor, 0);
    Draw();
    // Integer division, as for the buffers themselves. After the resize the width doubles and the
    // height stays, which shows that each side is followed on its own.
    EXPECT_EQ(render->stats().glowWidth, kSize / divisor);
    EXPECT_EQ(render->stats().glowHeight, kSize / divisor);
    render->window()->SetSize(2 * kSize, kSize);
    Draw();
    ASSERT_EQ(frame.width, 2 * kSize);
    EXPECT_EQ(render->stats().glowWidth, 2 * kSize / divisor);
    EXPECT_EQ(render->stats().glowHeight, kSize / divisor);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    QualitySettings::SetQualityLevel(3);
    Draw();
    EXPECT_EQ(render->stats().glowWidth, 0) << "no bloom at the default level";
}

// A chrome ball with a red wall to its right, out of the camera's view: once the views for
// the environment map are taken, the ball's right-front side mirrors the wall.
TEST_P(RenderPixels, ChromeMirrorsTheSceneOnceTheEnvironmentMapIsTaken) {
    // Fully metallic and fully smooth, so the ball shows what it mirrors.
    auto chrome = MakeMaterial("Standard", Color(1.0f));
    chrome->SetFloat("_Metallic", 1.0f);
    chrome->SetFloat("_Glossiness", 1.0f);
    Add("Ball", MeshPrimitive::Sphere, {0, 0, 3}, chrome);
    Add("Wall", MeshPrimitive::Box, {4, 0, 3}, MakeMaterial("Unlit", Color(1, 0, 0, 1)), {1, 8, 8});
    app->scene().CreateObject("Probe").AddComponent<ReflectionProbe>()->transform().SetPosition(
        {0, 0, 3});
    // The surface faces halfway between the camera and +x here: its normal is about (0.71, 0,
    // -0.71). A sight line along (0.13, 0, 0.99) bounces off to about (0.99, 0, 0.13), straight at
    // the wall, whose near face is at x = 3.5.
    const Vector3 facingWall(0.35f, 0, 2.65f);
    const auto reddish = [](const Color& c) { return c.r > c.g + 0.2f && c.r > c.b + 0.2f; };

    QualitySettings::SetQualityLevel(0);
    ASSERT_EQ(QualitySettings::current().environmentSize, 0);
    // As many frames as the higher level gets below, so the missing wall is not a matter of
    // waiting.
    for (int i = 0; i < 8; ++i) Draw();
    EXPECT_FALSE(reddish(At(facingWall))) << "the drawn sky alone at the lowest level";

    QualitySettings::SetQualityLevel(3);
    ASSERT_GT(QualitySettings::current().environmentSize, 0);
    Draw();
    EXPECT_FALSE(reddish(At(facingWall))) << "no views taken in the first frame";
    // The views are taken over later frames; seven more must be enough for the wall to appear.
    for (int i = 0; i < 7; ++i) Draw();
    EXPECT_TRUE(reddish(At(facingWall)))
        << "pixel " << At(facingWall).r << ", " << At(facingWall).g << ", " << At(facingWall).b;
    EXPECT_FALSE(reddish(At({-0.35f, 0, 2.65f}))) << "the other side mirrors the empty room";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lambda gives each run a readable suffix in place of a bare index, so a failure names its
// API.
INSTANTIATE_TEST_SUITE_P(Api, RenderPixels,
                         ::testing::Values(GraphicsApi::DesktopGL, GraphicsApi::GLES),
                         [](const auto& info) {
                             return info.param == GraphicsApi::GLES ? "GLES" : "DesktopGL";
                         });

TEST(RenderServiceTest, HeadlessDrawsNothingAndSavesNothing) {
    Application app;
    // The default options are headless, so the service exists and is current but has no window.
    RenderService& render = app.AddService<RenderService>();
    EXPECT_FALSE(render.drawing());
    EXPECT_EQ(render.window(), nullptr);
    EXPECT_EQ(RenderService::Current(), &render);
    bool called = false;
    // Adding an overlay is allowed without a window; the callback is just never run.
    render.AddOverlay([&](Painter&) { called = true; });
    app.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(called);
    PixelBuffer frame;
    EXPECT_FALSE(render.ReadLastFrame(frame));
    // Starts just before the save, so the message found below comes from that failure.
    LogCapture log;
    EXPECT_FALSE(render.SaveScreenshot(::testing::TempDir() + "never.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "headless"));
}

}  // namespace
}  // namespace platform

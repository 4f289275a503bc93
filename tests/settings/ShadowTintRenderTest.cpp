/*
 * Draws a lit quad in a real but hidden window and compares the green value of one pixel before
 * and after a tint component joins the scene. The first frame gives the baseline from the global
 * ambient colour, the second the same wall with the opacity halved. Shader globals are not tied to
 * one scene, so the test resets them before it sets its ambient colour.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/GameTypes.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "settings/ShadowTintData.h"

namespace game {
namespace {

// The tint set by the scene reaches the table's lit shader: the ambient light a white wall
// shows is scaled by the lightmap opacity.
TEST(ShadowTintRender, LightmapOpacityScalesTheAmbientLightOfLitSurfaces) {
    platform::RegisterRenderTypes();
    RegisterGameTypes();
    platform::Shader::ResetGlobals();
    platform::Shader::SetGlobalColor("_AmbientLight", platform::Color(0.8f, 0.8f, 0.8f, 1));
    platform::RenderOptions options;
    options.headless = false;
    options.window.width = options.window.height = 48;
    options.window.hidden = true;
    platform::Application app;
    auto& render = app.AddService<platform::RenderService>(options);
    // The checks below need a drawn frame to read back, so a machine without a graphics context
    // skips them.
    if (!render.drawing()) GTEST_SKIP() << "no GL context here";

    platform::SceneObject& eye = app.scene().CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<platform::Camera>()->backgroundColor = platform::Color(0, 0, 0, 1);
    platform::SceneObject& wall = app.scene().CreateObject("Wall");
    wall.transform().SetPosition({0, 0, 3});
    auto* renderer = wall.AddComponent<platform::MeshRenderer>();
    platform::MeshShape shape;
    shape.primitive = platform::MeshPrimitive::Quad;
    shape.size = {6, 6, 1};
    renderer->SetShape(shape);
    auto material = platform::Material::Create("Standard");
    material->SetFloat("_Glossiness", 0.0f);
    renderer->SetSharedMaterial(material);

    platform::PixelBuffer frame;
    app.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(render.ReadLastFrame(frame));
    // Taken before the tint exists, because the second readback reuses `frame`.
    const float before = frame.At(24, 24).g;
    auto* tint = app.scene().CreateObject("Tint").AddComponent<ShadowTintData>();
    tint->lightmapOpacity = 0.5f;
    app.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(render.ReadLastFrame(frame));
    // Half of 0.8 is 0.4; the margin of 0.03 is far smaller than the gap between the two frames.
    EXPECT_NEAR(before, 0.8f, 0.03f);
    EXPECT_NEAR(frame.At(24, 24).g, 0.4f, 0.03f);
    platform::Shader::ResetGlobals();
}

}  // namespace
}  // namespace game

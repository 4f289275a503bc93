/*
 * Renders a small playfield in a hidden window and times its frames with and without emissive
 * lamps, a glass pane and a reflection probe. Playfield sets the quality level, starts the render
 * service and builds the scene; BM_TableLooks checks that drawing is possible, runs warm-up frames
 * and times the rest. Floor, lamp boxes, ball, camera and sun are the same in both runs of a
 * level, so the difference between them is the price of the looks.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlassPane.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;

// What the table's looks cost a frame at a quality level: a playfield-sized floor with 40
// lamp inserts and a chrome ball, seen at 640x480, with the looks (lit lamps, the glass, the
// mirrored scene) or without them (the same lamps unlit, no glass, no probe). Compare the
// two runs of a level; process time counts the software renderer's threads.
struct Playfield {
    Playfield(int quality, bool looks) {
        RegisterRenderTypes();
        // Set before the render service is created, so the service starts at the level being
        // measured.
        QualitySettings::SetQualityLevel(quality);
        RenderOptions options;
        options.headless = false;
        options.window.width = 640;
        options.window.height = 480;
        options.window.hidden = true;
        // With vsync on, a frame could wait for the display, and the time would show the refresh
        // rate instead of the work.
        options.window.vsync = false;
        render = &app.AddService<RenderService>(options);

        SceneObject& cameraObject = app.scene().CreateObject("Camera");
        cameraObject.transform().SetPosition({0, 9, -16});
        cameraObject.transform().LookAt({0, 0, 1});
        cameraObject.AddComponent<Camera>();
        SceneObject& sun = app.scene().CreateObject("Sun");
        sun.transform().SetEulerAngles({55, 20, 0});
        sun.AddComponent<Light>()->lightType = LightType::Directional;

        auto floor = Material::Create("Standard");
        floor->SetColor({0.2f, 0.3f, 0.6f, 1});
        Add(MeshPrimitive::Box, {0, -0.5f, 0}, {10.8f, 1, 21}, floor);
        auto insert = Material::Create("Standard");
        insert->SetColor({1, 0.3f, 0.2f, 1});
        // The 40 lamps share this one material, so switching its emission on lights them all.
        // Without looks the same boxes are still drawn.
        if (looks) {
            insert->EnableKeyword("_EMISSION");
            insert->SetColor("_EmissionColor", Color(0.9f, 0.25f, 0.2f, 1));
        }
        // Five columns from x = -4 to 4 and eight rows from z = -8.5 to 8.3: i = 39 lands at (4,
        // 8.3). At y = 0.005 and 0.01 high, an insert rests on the floor's top at y = 0.
        for (int i = 0; i < 40; ++i) {
            Add(MeshPrimitive::Box,
                {static_cast<float>(i % 5) * 2.0f - 4.0f, 0.005f,
                 static_cast<float>(i / 5) * 2.4f - 8.5f},
                {0.5f, 0.01f, 0.5f}, insert);
        }
        auto chrome = Material::Create("Standard");
        chrome->SetFloat("_Metallic", 0.9f);
        chrome->SetFloat("_Glossiness", 0.95f);
        Add(MeshPrimitive::Sphere, {0.5f, 0.5f, -6}, Vector3(1.0f), chrome);
        if (looks) {
            SceneObject& glass = app.scene().CreateObject("Glass");
            // Level with y = 1.25, the pane clears the ball, whose top is at y = 1, and its size
            // matches the floor's 10.8 by 21.
            glass.transform().SetPosition({0, 1.25f, 0});
            auto* pane = glass.AddComponent<GlassPane>();
            pane->size = {10.8f, 21};
            pane->lightHeight = 25;
            pane->lightSpacing = 7;
            pane->lightLength = 160;
            pane->lightWidth = 3;
            SceneObject& probe = app.scene().CreateObject("Probe");
            probe.transform().SetPosition({0, 0.6f, 0});
            probe.AddComponent<ReflectionProbe>();
        }
    }

    void Add(MeshPrimitive primitive, const Vector3& position, const Vector3& size,
             const std::shared_ptr<Material>& material) {
        SceneObject& object = app.scene().CreateObject("Thing");
        object.transform().SetPosition(position);
        auto* renderer = object.AddComponent<MeshRenderer>();
        MeshShape shape;
        shape.primitive = primitive;
        shape.size = size;
        renderer->SetShape(shape);
        renderer->SetSharedMaterial(material);
    }

    Application app;
    // Points at the service that `app` holds; set in the constructor.
    RenderService* render = nullptr;
};

void BM_TableLooks(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    // The first argument is the quality level; the second is 0 without looks and 1 with them.
    Playfield table(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!table.render->drawing()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Shader builds and the environment map's six views.
    for (int i = 0; i < 8; ++i) table.app.RunFrame(1.0f / 60.0f);
    for (auto _ : state) table.app.RunFrame(1.0f / 60.0f);
    // The stats are read after the loop, so both counters describe the last frame and are not
    // averages.
    state.counters["draws"] = table.render->stats().drawCalls;
    state.counters["glow_w"] = table.render->stats().glowWidth;
    state.SetLabel(QualitySettings::current().name + (state.range(1) ? " with looks" : " without"));
}
// The product gives six runs: levels 0, 3 and 5, each without and with looks. Wall time decides
// how many iterations are run, while the CPU column covers the whole process.
BENCHMARK(BM_TableLooks)
    ->ArgsProduct({{0, 3, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

/*
 * Times the drawing of a crowded lit scene in a hidden window at two quality levels. Table starts
 * the render service and fills the scene with a floor, rows of small shapes, a sun with soft
 * shadows and a grid of lamps. BM_LitTableFrame skips the run when nothing can be drawn, takes one
 * untimed frame, then reports the frame time beside the renderer's own CPU time, allocations, draw
 * calls and visible renderers.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCount.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;

// 500 lit objects (boxes, spheres, cylinders) on a floor, a shadowing directional light and
// 16 point lights, seen from a table camera, in a phone-sized offscreen window.
struct Table {
    explicit Table(int quality) {
        RegisterRenderTypes();
        QualitySettings::SetQualityLevel(quality);
        RenderOptions options;
        options.headless = false;
        options.window.width = 540;
        options.window.height = 960;
        options.window.hidden = true;
        // Frames must not wait for a display refresh, or the wait would be measured as frame time.
        options.window.vsync = false;
        render = &app.AddService<RenderService>(options);

        SceneObject& cameraObject = app.scene().CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 18, -20});
        cameraObject.transform().LookAt({0, 0, 2});
        cameraObject.AddComponent<Camera>();

        SceneObject& sun = app.scene().CreateObject("Sun");
        sun.transform().SetEulerAngles({50, 30, 0});
        auto* light = sun.AddComponent<Light>();
        light->lightType = LightType::Directional;
        // Soft shadows are asked for here alone; the lamps below keep their default shadow
        // setting.
        light->shadows = LightShadows::Soft;

        auto floorMaterial = Material::Create("Standard");
        floorMaterial->SetColor({0.2f, 0.5f, 0.2f, 1});
        Add(MeshPrimitive::Plane, {0, 0, 0}, Vector3(24, 1, 40), floorMaterial);
        const MeshPrimitive kinds[] = {MeshPrimitive::Box, MeshPrimitive::Sphere,
                                       MeshPrimitive::Cylinder};
        // Five materials are shared by all the small shapes. As i % 3 picks the shape and i % 5
        // the material, the 15 pairings repeat in turn, and neighbours in a row differ in both.
        std::shared_ptr<Material> materials[5];
        for (int i = 0; i < 5; ++i) {
            materials[i] = Material::Create("Standard");
            materials[i]->SetColor({0.3f + 0.15f * static_cast<float>(i), 0.5f, 0.8f, 1});
        }
        // With the floor these 499 make 500 objects. Twenty to a row, they span x = -9.5 to 9.5
        // and z = -18 to 18: i = 498 is column 18, row 24, at (8.5, 18). That keeps them within
        // the 24 by 40 floor.
        for (int i = 0; i < 499; ++i) {
            const float x = static_cast<float>(i % 20) - 9.5f;
            const float z = static_cast<float>(i / 20) * 1.5f - 18.0f;
            Add(kinds[i % 3], {x, 0.5f, z}, Vector3(0.6f), materials[i % 5]);
        }
        for (int i = 0; i < 16; ++i) {
            SceneObject& lamp = app.scene().CreateObject("Lamp");
            lamp.transform().SetPosition({static_cast<float>(i % 4) * 6.0f - 9.0f, 1.0f,
                                          static_cast<float>(i / 4) * 9.0f - 14.0f});
            auto* point = lamp.AddComponent<Light>();
            // Lamps stand 6 apart in x, so ranges of 5 overlap between neighbours there and some
            // shapes are within reach of more than one lamp.
            point->range = 5.0f;
            point->color = {1, 0.6f, 0.2f, 1};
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
        // Radius and height are filled in whatever the primitive, so one helper serves all the
        // kinds. A size of 0.6 gives a radius of 0.3 and a height of 0.6.
        shape.radius = size.x * 0.5f;
        shape.height = size.y;
        shape.segments = 16;
        renderer->SetShape(shape);
        renderer->SetSharedMaterial(material);
    }

    Application app;
    RenderService* render = nullptr;
};

void BM_LitTableFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Table table(static_cast<int>(state.range(0)));
    if (!table.render->drawing()) {
        state.SkipWithError("no GL context");
        return;
    }
    table.app.RunFrame(1.0f / 60.0f);  // uploads and shader builds
    double renderMs = 0.0;
    bench::AllocationCounter allocations(state, "allocs/frame");
    for (auto _ : state) {
        table.app.RunFrame(1.0f / 60.0f);
        // The figure is read after each frame and summed, then divided by the iterations for a
        // mean; the draw and visible counts below come from the last frame alone.
        renderMs += table.render->stats().cpuMilliseconds;
    }
    const RenderStats& stats = table.render->stats();
    state.counters["render_cpu_ms"] = renderMs / static_cast<double>(state.iterations());
    state.counters["draws"] = stats.drawCalls;
    state.counters["visible"] = stats.visibleRenderers;
    state.SetLabel(QualitySettings::current().name);
}
// Runs quality levels 2 and 4, with wall time deciding the number of iterations.
BENCHMARK(BM_LitTableFrame)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

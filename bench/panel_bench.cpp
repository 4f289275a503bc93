// The panel interface: what a push costs the main thread (the stack, both anchors' requests
// and the tweens they start), and a frame while two panels slide.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "game/GameTypes.h"
#include "panels/PanelAnchor.h"
#include "panels/PanelStack.h"
#include "platform/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// A canvas with a root and a few menu panels of a card and six captioned buttons each, as the
// game's menus are built.
class Menus {
public:
    Menus() : runtime_(Options()) {
        game::RegisterGameTypes();
        SceneObject& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        root = &Panel(canvas, "Root", true);
        for (int i = 0; i < 4; ++i) {
            std::string name = "Panel";
            name += std::to_string(i);
            panels[i] = &Panel(canvas, name, false);
        }
        stack = scene().CreateObject("Stack").AddComponent<game::PanelStack>();
        stack->rootPanel = root;
        runtime_.app().RunFrame(1.0f / 60.0f);
    }

    static RuntimeOptions Options() {
        RuntimeOptions options;
        options.headless = true;
        options.dataDirectory = "/tmp/tb-panel-bench";
        return options;
    }
    Scene& scene() { return runtime_.scene(); }
    void Frame() { runtime_.app().RunFrame(1.0f / 60.0f); }

    // Back to the root at rest, nothing moving; a frame lets the tweens service drop the
    // stopped tweens.
    void Reset() {
        for (SceneObject* panel : panels) Tween::Stop(*panel);
        Tween::Stop(*root);
        stack->BackToRoot();
        for (SceneObject* panel : panels) game::PanelStack::ResetPanelAnchors(panel);
        stack->StackAnimationPushComplete();
        Frame();
    }

    SceneObject* root = nullptr;
    SceneObject* panels[4] = {};
    game::PanelStack* stack = nullptr;

private:
    SceneObject& Panel(SceneObject& canvas, const std::string& name, bool isRoot) {
        SceneObject& panel = scene().CreateObject(name, &canvas);
        panel.AddComponent<RectTransform>();
        for (const char* anchorName : {"animIn", "animOut"}) {
            auto* anchor = panel.AddComponent<game::PanelAnchor>();
            anchor->_name = anchorName;
            const bool in = std::string_view(anchorName) == "animIn";
            anchor->minX = in ? 1.0f : 0.0f;
            anchor->maxX = in ? 2.0f : 1.0f;
            anchor->maxY = 1.0f;
            anchor->toMinX = in ? 0.0f : -1.0f;
            anchor->toMaxX = in ? 1.0f : 0.0f;
            anchor->toMaxY = 1.0f;
            anchor->animationTimeSec = 0.3f;
            anchor->easeType = EaseType::easeOutCubic;
            anchor->setAnchorsAtStartup = in != isRoot;
        }
        SceneObject& card = scene().CreateObject("Card", &panel);
        card.AddComponent<RectTransform>();
        card.AddComponent<Image>();
        for (int i = 0; i < 6; ++i) {
            SceneObject& button = scene().CreateObject("Button", &card);
            button.AddComponent<RectTransform>();
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            SceneObject& caption = scene().CreateObject("Caption", &button);
            caption.AddComponent<RectTransform>();
            caption.AddComponent<Text>()->text = "Caption";
        }
        return panel;
    }

    Runtime runtime_;
};

void BM_PanelPush(benchmark::State& state) {
    Menus menus;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        menus.Reset();
        SceneObject* panel = menus.panels[next++ % 4];
        state.ResumeTiming();
        menus.stack->AddToStack(panel);
        benchmark::DoNotOptimize(menus.stack->top());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PanelPush);

// One frame while a pushed panel slides in over the root sliding out.
void BM_FrameWhilePanelsSlide(benchmark::State& state) {
    Menus menus;
    int frames = 0;
    bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        if (frames++ % 18 == 0) {
            state.PauseTiming();
            menus.Reset();
            menus.stack->AddToStack(menus.panels[0]);
            state.ResumeTiming();
        }
        menus.Frame();
    }
}
BENCHMARK(BM_FrameWhilePanelsSlide);

}  // namespace

BENCHMARK_MAIN();

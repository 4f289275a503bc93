#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "panels/PanelAnchor.h"
#include "panels/PanelStack.h"
#include "platform/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessRuntime.h"

namespace game::testing {

// Counts an anchor's events.
struct AnchorEvents {
    int starts = 0;
    int forward = 0;
    int backward = 0;
    int fadeForward = 0;
    int fadeBackward = 0;

    void Watch(PanelAnchor& anchor) {
        anchor.animationStart.AddListener([this] { ++starts; });
        anchor.animationComplete.AddListener([this] { ++forward; });
        anchor.animationReverseComplete.AddListener([this] { ++backward; });
        anchor.animationFadeComplete.AddListener([this] { ++fadeForward; });
        anchor.animationFadeReverseComplete.AddListener([this] { ++fadeBackward; });
    }
};

// A headless runtime with one canvas; panels slide in from the right over 0.25 s and the panel
// below slides out to the left.
class PanelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;
    static constexpr float kSlide = 0.25f;

    PanelFixture() : runtime_(testsupport::HeadlessOptions("panels-fixture")) {
        game::RegisterGameTypes();
        platform::Time::SetTimeScale(1.0f);
        canvas = &scene().CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>();
    }
    ~PanelFixture() override { platform::Time::SetTimeScale(1.0f); }

    platform::Scene& scene() { return runtime_.scene(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime_.app().RunFrame(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // A panel object with a rectangle under the canvas (or `parent`).
    platform::SceneObject& MakePanel(const std::string& name,
                                     platform::SceneObject* parent = nullptr) {
        platform::SceneObject& panel = scene().CreateObject(name, parent ? parent : canvas);
        panel.AddComponent<platform::RectTransform>();
        return panel;
    }

    // "animIn": rest off screen to the right, target on screen. When `root`, the panel rests
    // on screen and this anchor leaves the placement to "animOut".
    PanelAnchor& AddAnimIn(platform::SceneObject& panel, bool root = false) {
        auto* anchor = panel.AddComponent<PanelAnchor>();
        anchor->_name = "animIn";
        anchor->minX = 1.0f;
        anchor->maxX = 2.0f;
        anchor->maxY = 1.0f;
        anchor->toMaxX = 1.0f;
        anchor->toMaxY = 1.0f;
        anchor->animationTimeSec = kSlide;
        anchor->setAnchorsAtStartup = !root;
        return *anchor;
    }
    // "animOut": rest on screen, target off screen to the left.
    PanelAnchor& AddAnimOut(platform::SceneObject& panel, bool root = false) {
        auto* anchor = panel.AddComponent<PanelAnchor>();
        anchor->_name = "animOut";
        anchor->maxX = 1.0f;
        anchor->maxY = 1.0f;
        anchor->toMinX = -1.0f;
        anchor->toMaxY = 1.0f;
        anchor->animationTimeSec = kSlide;
        anchor->setAnchorsAtStartup = root;
        return *anchor;
    }
    // A panel with both anchors.
    platform::SceneObject& MakeStackPanel(const std::string& name, bool root = false) {
        platform::SceneObject& panel = MakePanel(name);
        AddAnimIn(panel, root);
        AddAnimOut(panel, root);
        return panel;
    }

    static float MinX(const platform::SceneObject& panel) {
        return panel.GetComponent<platform::RectTransform>()->anchorMin.x;
    }

    platform::Runtime runtime_;
    platform::SceneObject* canvas = nullptr;
};

}  // namespace game::testing

#pragma once

#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace game {

// The graphics options: rendering path and quality level switches with their labels, the
// options panel shown and hidden, and a frame-rate counter measured in real time.
class SwitchRenderMode : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SwitchRenderMode";
    static void Reflect(platform::TypeBuilder<SwitchRenderMode>& t);

    platform::Ref<platform::Text> qualityLevel;
    platform::Ref<platform::Text> renderingPath;
    platform::Ref<platform::Text> fpsText;
    // Empty: every camera present before the first frame.
    std::vector<platform::Ref<platform::Camera>> cameras;
    platform::Ref<platform::SceneObject> switchPanel;
    static constexpr float fpsMeasurePeriod = 0.5f;
    static constexpr std::string_view display = "{0}";

    void Start() override;
    void Update() override;

    void SetVertexLit();
    void SetForward();
    void SetDeferredLighting();
    void SetDeferredShading();
    void IncreaseQuality();
    void DecreaseQuality();
    void ToggleSwitchPanel();
    void updateQualityLevelText();
    void updateRenderingPathText();

    int measuredFps() const { return currentFps; }
    bool panelVisible() const { return switchPanelVisible; }

private:
    void SetRenderingPath(platform::RenderingPath path);

    int fpsAccumulator = 0;
    double fpsNextPeriod = 0.0;
    int currentFps = 0;
    bool switchPanelVisible = false;
};

}  // namespace game

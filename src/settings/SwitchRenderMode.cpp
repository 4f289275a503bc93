/*
 * Switches the rendering path of a list of cameras and the global quality level, and keeps the
 * matching labels up to date. Start hides the options panel, fills the camera list if the scene
 * left it empty and opens the first measuring period. Update then counts frames and writes a new
 * frame rate each time a period ends. Each setter changes the state first and refreshes its label
 * afterwards, because the labels are read back from the platform.
 */
#include "settings/SwitchRenderMode.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"

namespace game {

TB_REGISTER_TYPE(SwitchRenderMode);

namespace {
// Puts the value in place of the first "{0}" and leaves any later one alone; a format without the
// mark comes back unchanged. With "{0}" and 60 the result is "60".
std::string Format(std::string_view format, int value) {
    std::string text(format);
    const std::size_t at = text.find("{0}");
    // The 3 is the length of "{0}" and must change with the mark.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}
}  // namespace

void SwitchRenderMode::Reflect(platform::TypeBuilder<SwitchRenderMode>& t) {
    t.Field("qualityLevel", &SwitchRenderMode::qualityLevel)
        .Field("renderingPath", &SwitchRenderMode::renderingPath)
        .Field("fpsText", &SwitchRenderMode::fpsText)
        .Field("cameras", &SwitchRenderMode::cameras)
        .Field("switchPanel", &SwitchRenderMode::switchPanel)
        .Operation("SetVertexLit", &SwitchRenderMode::SetVertexLit)
        .Operation("SetForward", &SwitchRenderMode::SetForward)
        .Operation("SetDeferredLighting", &SwitchRenderMode::SetDeferredLighting)
        .Operation("SetDeferredShading", &SwitchRenderMode::SetDeferredShading)
        .Operation("IncreaseQuality", &SwitchRenderMode::IncreaseQuality)
        .Operation("DecreaseQuality", &SwitchRenderMode::DecreaseQuality)
        .Operation("ToggleSwitchPanel", &SwitchRenderMode::ToggleSwitchPanel)
        .Operation("updateQualityLevelText", &SwitchRenderMode::updateQualityLevelText)
        .Operation("updateRenderingPathText", &SwitchRenderMode::updateRenderingPathText);
}

void SwitchRenderMode::Start() {
    switchPanelVisible = false;
    if (switchPanel) switchPanel->SetActive(false);
    // A list set in the scene is kept as it is. The filling has to come before the labels, as the
    // path label reads the first camera.
    if (cameras.empty()) {
        for (platform::Camera* camera : platform::Camera::allCameras())
            cameras.emplace_back(camera);
    }
    updateQualityLevelText();
    updateRenderingPathText();
    fpsNextPeriod = platform::Time::realtimeSinceStartup() + fpsMeasurePeriod;
}

// Counts one frame per call and does nothing more until the period has run out. The frame that
// crosses the deadline still belongs to the period it closes.
void SwitchRenderMode::Update() {
    ++fpsAccumulator;
    if (platform::Time::realtimeSinceStartup() <= fpsNextPeriod) return;
    // Frames divided by seconds: 30 frames in a period of 0.5 give 60. One frame more gives 62, so
    // the reading moves in steps of 2.
    currentFps = static_cast<int>(static_cast<float>(fpsAccumulator) / fpsMeasurePeriod);
    fpsAccumulator = 0;
    // Counted on from the end of the last period, so a stall is caught up period by period.
    fpsNextPeriod += fpsMeasurePeriod;
    if (fpsText) fpsText->SetText(Format(display, currentFps));
}

void SwitchRenderMode::SetRenderingPath(platform::RenderingPath path) {
    for (const auto& camera : cameras) {
        // Entries may be null and are skipped.
        if (camera) camera->renderingPath = path;
    }
    // The label shows the path the first camera reports as actual, which need not be the one just
    // requested.
    updateRenderingPathText();
}

void SwitchRenderMode::SetVertexLit() {
    SetRenderingPath(platform::RenderingPath::VertexLit);
}
void SwitchRenderMode::SetForward() {
    SetRenderingPath(platform::RenderingPath::Forward);
}
void SwitchRenderMode::SetDeferredLighting() {
    SetRenderingPath(platform::RenderingPath::DeferredLighting);
}
void SwitchRenderMode::SetDeferredShading() {
    SetRenderingPath(platform::RenderingPath::DeferredShading);
}

void SwitchRenderMode::IncreaseQuality() {
    platform::QualitySettings::IncreaseLevel();
    updateQualityLevelText();
}

void SwitchRenderMode::DecreaseQuality() {
    platform::QualitySettings::DecreaseLevel();
    updateQualityLevelText();
}

void SwitchRenderMode::ToggleSwitchPanel() {
    // The flag flips even when no panel is set, so panelVisible reports the flag and not the
    // object.
    switchPanelVisible = !switchPanelVisible;
    if (switchPanel) switchPanel->SetActive(switchPanelVisible);
}

void SwitchRenderMode::updateQualityLevelText() {
    if (!qualityLevel) return;
    const auto& names = platform::QualitySettings::names();
    const int level = platform::QualitySettings::GetQualityLevel();
    // With six names, levels 0 to 5 pass; for any other level the label keeps its old text.
    if (level >= 0 && level < static_cast<int>(names.size())) {
        qualityLevel->SetText(names[static_cast<std::size_t>(level)]);
    }
}

void SwitchRenderMode::updateRenderingPathText() {
    // The empty test must stand before front(), which is undefined on an empty vector.
    if (!renderingPath || cameras.empty() || !cameras.front()) return;
    renderingPath->SetText(
        std::string(platform::Camera::RenderingPathName(cameras.front()->actualRenderingPath())));
}

}  // namespace game

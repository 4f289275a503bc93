#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Math.h"
#include "platform/window/Window.h"

namespace platform {

class Painter;

struct RenderOptions {
    // No window and no GL context: nothing is drawn, everything else works.
    bool headless = true;
    WindowOptions window;
    // Frames are drawn into an offscreen buffer that keeps the last one for ReadLastFrame and
    // SaveScreenshot. Without it they go straight into the window: a full-screen copy less a
    // frame, and nothing to read back.
    bool keepLastFrame = true;
};

// Counts of the last frame drawn.
struct RenderStats {
    int drawCalls = 0;  // every draw, including shadows and the 2D layer
    int shadowDrawCalls = 0;
    int overlayDrawCalls = 0;  // the 2D layer and lens flares
    int visibleRenderers = 0;  // drawn by some camera (counted once per camera)
    int culledRenderers = 0;   // outside a camera's view volume
    long triangles = 0;
    // Size of the lamp glow's buffers; 0 when the quality level draws no glow.
    int glowWidth = 0;
    int glowHeight = 0;
    // CPU time of the Render stage (3D scene, flares, overlays, copy to the window).
    double cpuMilliseconds = 0.0;
};

// RGBA8 pixels, bottom row first.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // (x, y) from the lower-left corner.
    Color At(int x, int y) const;
};

// Draws the scene of the current application in the Render stage: every enabled camera in
// increasing depth (opaque queues front state-sorted, then transparent ones back to front,
// then lens flares), then the overlay drawers (the UI) in order, each with a Painter over the
// whole screen. EndFrame shows the frame. Frames are drawn into an offscreen buffer that
// keeps the last frame for ReadLastFrame and SaveScreenshot, unless the options ask for
// frames drawn straight into the window.
class RenderService : public EngineService {
public:
    explicit RenderService(RenderOptions options = {});
    ~RenderService() override;

    // The render service of the current application, or nullptr.
    static RenderService* Current();

    // A GL context exists (not headless, and one could be made).
    bool drawing() const;
    Window* window() const;
    // "OpenGL 3.3 core", "OpenGL ES 3.0", or "none".
    std::string apiName() const;

    void PollEvents(Application& app) override;
    void Render() override;
    void EndFrame() override;

    using OverlayDrawer = std::function<void(Painter&)>;
    // Lower `order` draws first; equal orders in the order added. Returns an id for
    // RemoveOverlay. Overlays run only when frames are drawn.
    int AddOverlay(OverlayDrawer drawer, int order = 0);
    void RemoveOverlay(int id);

    const RenderStats& stats() const;
    // The last frame drawn; false when none was kept (headless, before the first frame, or
    // frames drawn straight into the window).
    bool ReadLastFrame(PixelBuffer& out) const;
    // Writes the last frame as a PNG; false (and an error on the log) when it cannot.
    bool SaveScreenshot(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

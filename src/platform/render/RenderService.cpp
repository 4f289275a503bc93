/*
 * Puts a frame together in Render: the scene, perhaps at a reduced size, then bloom, then the
 * overlays queued through a Painter, and last a copy to the window if the frame was built
 * offscreen. EndFrame then swaps the window, so it has to follow Render. When headless or without
 * a window there is no device and Render returns at once, though overlays can still be added.
 * ReadLastFrame and SaveScreenshot work from the offscreen buffer, so they need a frame that went
 * through it.
 */
#include "platform/render/RenderService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/SmallSort.h"
#include "platform/render/Painter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/gl/Bloom.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlDevice.h"
#include "platform/render/gl/SceneRenderer.h"

namespace platform {
namespace {

// Drop GPU copies of deleted meshes and textures this often.
constexpr long kPurgeEveryFrames = 120;

// The offscreen colour and depth buffers every frame is drawn into.
struct FrameTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    ~FrameTarget() {
        // A name of 0 means it was never created. The GL context must still be current here, which
        // RenderService's destructor sees to.
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
    // Reuses the buffers while the size stays the same; a new size keeps the GL names and replaces
    // only their storage. Allocating leaves framebuffer 0 bound, so Render binds its own target
    // after its Ensure calls.
    bool Ensure(int w, int h) {
        if (fbo && w == width && h == height) return true;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        width = w;
        height = h;
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) Log::Error("RenderService: the frame buffer is incomplete");
        return complete;
    }
};

struct Overlay {
    int id;
    int order;
    RenderService::OverlayDrawer draw;
    // Removed ones stay until the overlay loop is over (one may remove itself while drawing).
    bool removed = false;
};

}  // namespace

Color PixelBuffer::At(int x, int y) const {
    // Reads outside the image give transparent black. Inside, pixel (2, 1) of a 10 wide image is
    // number 12 and starts at byte 48.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color(0.0f);
    const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

struct RenderService::Impl {
    RenderOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<gl::Device> device;
    std::unique_ptr<gl::SceneRenderer> renderer;
    std::unique_ptr<gl::Bloom> bloom;
    std::unique_ptr<FrameTarget> target;
    // The table at the quality level's render scale, when that is below 1.
    std::unique_ptr<FrameTarget> sceneTarget;
    // The size is a placeholder; Render resets it to the window's size before any overlay draws.
    Painter painter{1, 1};
    std::vector<Overlay> overlays;
    // Overlays added by a drawer wait here, so the list being walked does not reallocate under the
    // drawer that is running.
    std::vector<Overlay> pendingOverlays;
    int nextOverlayId = 1;
    bool drawingOverlays = false;
    bool frameDrawn = false;
    long frames = 0;
    RenderStats stats;

    // Takes in the waiting overlays, erases removed ones and those without a drawer, then sorts by
    // ascending order, so a higher order draws later and on top. Must not run during the overlay
    // loop, since it moves and destroys entries.
    void SortOverlays() {
        for (Overlay& overlay : pendingOverlays) overlays.push_back(std::move(overlay));
        pendingOverlays.clear();
        overlays.erase(std::remove_if(overlays.begin(), overlays.end(),
                                      [](const Overlay& o) { return o.removed || !o.draw; }),
                       overlays.end());
        StableSortSmall(overlays.begin(), overlays.end(),
                        [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    }
};

RenderService::RenderService(RenderOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    // Window and device stay null; the other methods check for that.
    if (impl_->options.headless) return;
    // When every frame is kept, the window only receives a finished colour copy and needs no depth
    // of its own. Otherwise the scene may be drawn straight into it.
    impl_->options.window.depthBuffer = !impl_->options.keepLastFrame;
    impl_->window = Window::Create(impl_->options.window);
    if (!impl_->window) {
        Log::Error("RenderService: drawing nothing; the game runs without a picture");
        return;
    }
    // The device comes first, as the renderer and bloom are built on it; the destructor takes them
    // down in the reverse order.
    impl_->device = std::make_unique<gl::Device>(impl_->window->isGles());
    impl_->renderer = std::make_unique<gl::SceneRenderer>(*impl_->device);
    impl_->bloom = std::make_unique<gl::Bloom>(*impl_->device);
    impl_->target = std::make_unique<FrameTarget>();
    impl_->sceneTarget = std::make_unique<FrameTarget>();
    Log::Info("RenderService: " + impl_->window->apiName() + " (" + impl_->window->glVersion() +
              ", " + impl_->window->glRenderer() + ")");
}

RenderService::~RenderService() {
    if (impl_->window) {
        // GL objects go while their context is current.
        impl_->window->MakeCurrent();
        impl_->target.reset();
        impl_->sceneTarget.reset();
        impl_->bloom.reset();
        impl_->renderer.reset();
        impl_->device.reset();
    }
}

RenderService* RenderService::Current() {
    Application* app = Application::Current();
    return app ? app->FindService<RenderService>() : nullptr;
}

bool RenderService::drawing() const {
    return impl_->device != nullptr;
}
Window* RenderService::window() const {
    return impl_->window.get();
}
std::string RenderService::apiName() const {
    return impl_->window ? impl_->window->apiName() : "none";
}

void RenderService::PollEvents(Application&) {
    if (impl_->window) impl_->window->UpdateSize();
}

void RenderService::Render() {
    Impl& d = *impl_;
    if (!d.device) return;
    const auto start = std::chrono::steady_clock::now();
    d.stats = RenderStats{};
    d.window->MakeCurrent();
    // At least one pixel, so a window with no drawable area does not ask for buffers of size 0.
    const int width = std::max(d.window->drawableWidth(), 1);
    const int height = std::max(d.window->drawableHeight(), 1);
    const int bloomDivisor = QualitySettings::current().bloomDivisor;
    // The bloom reads the frame's glow back from alpha, which the window's buffer may lack.
    const bool keep = d.options.keepLastFrame || bloomDivisor > 0;
    if (keep && !d.target->Ensure(width, height)) return;
    // Where the finished frame is put together: the kept buffer, or the window's own.
    const GLuint frame = keep ? d.target->fbo : 0;
    // The scale applies to each side: 0.5 turns 1000 x 600 into 500 x 300, a quarter of the
    // pixels.
    const float scale = std::clamp(QualitySettings::current().renderScale, 0.25f, 1.0f);
    const int sceneWidth = std::max(static_cast<int>(std::lround(width * scale)), 1);
    const int sceneHeight = std::max(static_cast<int>(std::lround(height * scale)), 1);
    // The smaller buffer is only allocated when the sizes differ. If Ensure fails, the scene is
    // drawn at full size instead.
    const bool scaled = (sceneWidth != width || sceneHeight != height) &&
                        d.sceneTarget->Ensure(sceneWidth, sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? d.sceneTarget->fbo : frame);

    if (Application* app = Application::Current()) {
        d.renderer->DrawScene(app->scene(), width, height, scaled ? sceneWidth : width,
                              scaled ? sceneHeight : height, d.painter, d.stats);
    }
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneTarget->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
        // Linear filtering smooths the stretch. The colour copy carries alpha along, which the
        // bloom needs for the glow.
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        glViewport(0, 0, width, height);
    }
    // Runs before the overlays are drawn, so text and images on top do not bloom.
    d.bloom->Apply(frame, width, height, bloomDivisor, d.stats);

    // Full window size even when the scene was scaled, which keeps the overlays sharp.
    d.painter.Reset(width, height);
    d.drawingOverlays = true;
    for (std::size_t i = 0; i < d.overlays.size(); ++i) {
        // Checked for each one in turn, because a drawer may remove an overlay that comes later in
        // the same frame. The drawers only fill the painter's queue; DrawPainter below does the
        // drawing.
        if (!d.overlays[i].removed && d.overlays[i].draw) d.overlays[i].draw(d.painter);
    }
    d.drawingOverlays = false;
    d.SortOverlays();
    d.renderer->DrawPainter(d.painter, d.stats);

    if (keep) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.target->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination have the same size, so no filtering is needed.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // True only if the frame is in the kept buffer, where ReadLastFrame looks for it.
    d.frameDrawn = keep;
    // Time spent in this method on the CPU; the swap in EndFrame is not part of it.
    d.stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderService::EndFrame() {
    Impl& d = *impl_;
    if (!d.window) return;
    d.window->Swap();
    // Testing the window is enough, as the constructor creates the device whenever it has one. The
    // first purge comes at frame 120.
    if (++d.frames % kPurgeEveryFrames == 0) d.device->Purge();
}

int RenderService::AddOverlay(OverlayDrawer drawer, int order) {
    // Ids count up from 1 and are not handed out again, so an old id cannot remove a newer
    // overlay.
    const int id = impl_->nextOverlayId++;
    // Added while the overlays draw: it joins after this frame's loop.
    auto& list = impl_->drawingOverlays ? impl_->pendingOverlays : impl_->overlays;
    list.push_back({id, order, std::move(drawer), false});
    if (!impl_->drawingOverlays) impl_->SortOverlays();
    return id;
}

void RenderService::RemoveOverlay(int id) {
    // Both lists are searched, since an overlay may be added and removed within one frame. An
    // unknown id changes nothing. During the overlay loop entries are only marked, so a drawer
    // that removes itself is not destroyed while it runs.
    for (auto* list : {&impl_->overlays, &impl_->pendingOverlays}) {
        for (Overlay& overlay : *list) {
            if (overlay.id == id) overlay.removed = true;
        }
    }
    if (!impl_->drawingOverlays) impl_->SortOverlays();
}

const RenderStats& RenderService::stats() const {
    return impl_->stats;
}

bool RenderService::ReadLastFrame(PixelBuffer& out) const {
    const Impl& d = *impl_;
    // Also false when the last frame went straight to the window.
    if (!d.device || !d.frameDrawn) return false;
    d.window->MakeCurrent();
    out.width = d.target->width;
    out.height = d.target->height;
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4,
                    0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.target->fbo);
    // Rows follow each other without padding, as PixelBuffer::At expects; the first row is the
    // bottom one.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The frame's alpha holds glow, not opacity, so it is made opaque; a saved picture would
    // otherwise be partly see-through.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

bool RenderService::SaveScreenshot(const std::string& path) const {
    PixelBuffer frame;
    if (!ReadLastFrame(frame)) {
        // Each choice ends the bracket that the message below opens.
        const char* why = !drawing()                     ? ", headless)"
                          : impl_->options.keepLastFrame ? ")"
                                                         : ", frames go straight to the window)";
        Log::Error("RenderService: no frame to save as \"" + path + "\" (nothing drawn yet" + why);
        return false;
    }
    // PNG rows run top down.
    const auto row = static_cast<std::size_t>(frame.width) * 4;
    std::vector<std::uint8_t> flipped(frame.rgba.size());
    for (int y = 0; y < frame.height; ++y) {
        // For a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::memcpy(flipped.data() + static_cast<std::size_t>(frame.height - 1 - y) * row,
                    frame.rgba.data() + static_cast<std::size_t>(y) * row, row);
    }
    // 4 is the number of channels, and the last argument is the length of a row in bytes.
    if (!stbi_write_png(path.c_str(), frame.width, frame.height, 4, flipped.data(),
                        static_cast<int>(row))) {
        Log::Error("RenderService: cannot write the screenshot \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace platform

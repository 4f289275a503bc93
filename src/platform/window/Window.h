#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class GraphicsApi {
    // OpenGL 3.3 core, else OpenGL ES 3.0.
    Auto,
    DesktopGL,
    GLES,
};

struct WindowOptions {
    std::string title = "Tractor Beam";
    // In window units; portrait by default.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Not shown on the desktop (offscreen tests and benchmarks).
    bool hidden = false;
    // A depth buffer in the window's own framebuffer, for drawing straight into it.
    bool depthBuffer = false;
    GraphicsApi api = GraphicsApi::Auto;
};

// An SDL window with its GL context, current on the main thread. With
// SDL_VIDEODRIVER=offscreen there is no display but the same context (EGL). The window does
// not take events from the queue: the input service does that; the window reads its drawable
// size each frame (UpdateSize) and keeps Screen's size current.
class Window {
public:
    // nullptr, with the reason on the log, when no window or context can be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // In pixels (larger than the window size on high-DPI screens).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Reads the drawable size and passes it to Screen; true when it changed.
    bool UpdateSize();

    // In window units; the drawable size follows at the next UpdateSize.
    void SetSize(int width, int height);
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void SetVsync(bool vsync);
    void SetTitle(const std::string& title);
    void MakeCurrent();
    void Swap();

    bool isGles() const { return gles_; }
    // "OpenGL 3.3 core" or "OpenGL ES 3.0", and the driver's own strings.
    std::string apiName() const;
    std::string glVersion() const;
    std::string glRenderer() const;
    // The SDL window id, to match SDL events to this window.
    std::uint32_t id() const;
    // The SDL_Window, for other platform modules (text input area, relative mouse).
    void* sdlWindow() const { return window_; }

private:
    Window() = default;

    void* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
};

}  // namespace platform

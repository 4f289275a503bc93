/*
 * Opens an SDL window with an OpenGL context and keeps the engine's Screen informed of its pixel
 * size. Create tries desktop GL and then GLES as the options allow, and keeps the first attempt
 * that yields both a window and a context. The remaining methods work on that pair, so they need a
 * Window that Create returned. Size changes reach Screen through UpdateSize, which Create and
 * SetFullscreen call themselves and which must otherwise be called regularly.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/gl/Gl.h"

namespace platform {
namespace {

SDL_Window* AsWindow(void* p) {
    return static_cast<SDL_Window*>(p);
}

// Must run before SDL_CreateWindow, since SDL picks the window's pixel format from these
// attributes. The reset stops values from an earlier attempt carrying over.
void SetContextAttributes(bool gles, bool depthBuffer) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // Together with the major version this asks for ES 3.0 or core 3.3.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames drawn offscreen and copied in need no depth in the window's own buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBuffer ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> made(new Window());
    // High-DPI lets the drawable have more pixels than the window has units, which is why the two
    // sizes are kept apart.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::string failures;
#ifdef __EMSCRIPTEN__
    // The browser's WebGL 2 is OpenGL ES 3.0 and nothing else.
    const bool tryDesktop = false;
#else
    const bool tryDesktop = options.api != GraphicsApi::GLES;
#endif
    const bool tryGles = options.api != GraphicsApi::DesktopGL;
    // Desktop GL comes first, so Auto falls back to GLES only when that fails. In a browser build
    // a DesktopGL request leaves nothing to try and ends in the error below.
    for (bool gles : {false, true}) {
        if ((gles && !tryGles) || (!gles && !tryDesktop)) continue;
        SetContextAttributes(gles, options.depthBuffer);
        // Each attempt makes a new window, because one created for the other profile may have an
        // unsuitable pixel format.
        SDL_Window* window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!window) {
            failures += std::string(gles ? " GLES: " : " GL: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            // The error text is read before the window is destroyed, as later SDL calls may
            // overwrite it.
            failures += std::string(gles ? " GLES: " : " GL: ") + SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        made->window_ = window;
        made->context_ = context;
        made->gles_ = gles;
        break;
    }
    if (!made->window_) {
        Log::Error("Window: no OpenGL 3.3 or OpenGL ES 3.0 context:" + failures);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    made->fullscreen_ = options.fullscreen;
    // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
    // this one.
    made->SetVsync(options.vsync);
    made->UpdateSize();
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(AsWindow(made->window_));
    // When the display's DPI is unknown or zero, Screen keeps the value it had.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
        Screen::SetDpi(dpi);
    }
    return made;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
    const bool changed = w != drawableWidth_ || h != drawableHeight_;
    drawableWidth_ = w;
    drawableHeight_ = h;
    // A zero-sized drawable is recorded and reported as a change but not passed on, so Screen
    // keeps its last usable size. When the window regains a size, that counts as a change again
    // and reaches Screen.
    if (changed && w > 0 && h > 0) Screen::SetSize(w, h);
    return changed;
}

void Window::SetSize(int width, int height) {
    // Clamped because SDL rejects sizes below one.
    SDL_SetWindowSize(AsWindow(window_), std::max(width, 1), std::max(height, 1));
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(AsWindow(window_),
                                fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    // Reached only on success, so fullscreen() keeps telling the real state after a refused
    // switch.
    fullscreen_ = fullscreen;
    UpdateSize();
}

void Window::SetVsync(bool vsync) {
    // Drivers without a swap interval (offscreen) just run unsynchronised.
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
        Log::Info(std::string("Window: no vsync: ") + SDL_GetError());
    }
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(AsWindow(window_), title.c_str());
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_));
}

void Window::Swap() {
    SDL_GL_SwapWindow(AsWindow(window_));
}

std::string Window::apiName() const {
    return gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

std::string Window::glVersion() const {
    // glGetString returns null without a current context, and building a std::string from null is
    // undefined, hence the empty string.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text ? text : "";
}

std::string Window::glRenderer() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "";
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(AsWindow(window_));
}

}  // namespace platform

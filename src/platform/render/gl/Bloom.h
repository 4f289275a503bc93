#pragma once

// Private to the render module: the glow of lit lamps, added over the drawn table.

#include "platform/render/gl/GlDevice.h"

namespace platform {
struct RenderStats;
}

namespace platform::gl {

class Bloom {
public:
    explicit Bloom(Device& device);
    ~Bloom();
    Bloom(const Bloom&) = delete;
    Bloom& operator=(const Bloom&) = delete;

    // Adds the blurred bright parts of the frame in `frameFbo` (`width` by `height`) over it.
    // The glow is worked at 1/`divisor` of the frame's size (2..8): a filtered copy, two blur
    // passes, and one pass over the whole frame; `divisor` 0 draws nothing. Leaves `frameFbo`
    // bound, the viewport over the whole frame.
    void Apply(GLuint frameFbo, int width, int height, int divisor, RenderStats& stats);

private:
    struct Target {
        GLuint fbo = 0, texture = 0;
        int width = 0, height = 0;
        ~Target();
        bool Ensure(int w, int h);
    };
    // False when a shader does not build (logged once by the device).
    bool LoadPrograms();
    // Draws one full-screen triangle into `target` from `source`.
    void Pass(const Target& target, GLuint source);

    Device& device_;
    GLuint vao_ = 0;
    Target small_, glowA_, glowB_;
    const Program* bright_ = nullptr;
    const Program* blur_ = nullptr;
    const Program* add_ = nullptr;
    GLint brightDirection_ = -1, blurDirection_ = -1, strength_ = -1;
};

}  // namespace platform::gl

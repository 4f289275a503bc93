#pragma once

// Private to the render module: soft light added around lit lamps and the glass's
// reflections, as a few small quads in one draw (no pass over the whole screen).

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/GlassPane.h"
#include "platform/render/gl/GlDevice.h"

namespace platform {
struct RenderStats;
}  // namespace platform

namespace platform::gl {

class LampGlow {
public:
    LampGlow();
    ~LampGlow();
    LampGlow(const LampGlow&) = delete;
    LampGlow& operator=(const LampGlow&) = delete;

    void Clear();
    // The pool of light around a lamp whose mesh spans `localBounds` under `model`, in
    // `color`: flat on the lamp's plane for a flat lamp (a playfield insert), else a disc
    // facing `eye`.
    void AddHalo(const Matrix4& model, const Bounds& localBounds, const Vector3& color,
                 const Vector3& eye);
    void AddGlass(const GlassPane& pane, const Vector3& eye);
    // Adds what was queued over the bound framebuffer (depth tested, not written).
    void Draw(Device& device, const Matrix4& viewProj, RenderStats& stats);

private:
    struct Vertex {
        float position[3];
        float uv[2];
        // rgb, and a = 1 for a halo, 0 for a streak.
        float color[4];
    };
    void Quad(const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& color,
              float kind);

    std::vector<Vertex> vertices_;
    std::vector<GlassPane::Streak> streaks_;
    GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace platform::gl

/*
 * Collects soft halos and glass streaks as world-space quads on the CPU, then adds them to the
 * picture in a single draw. A round starts with Clear(), goes on with AddHalo() and AddGlass(),
 * which append to one shared vertex list through Quad(), and ends with Draw(), which uploads the
 * whole list. Draw() does not empty the list, so a round without Clear() would add the last one's
 * light again. It leaves blending, culling and the depth mask changed, which a caller that caches
 * GL state has to allow for.
 */
#include "platform/render/gl/LampGlow.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/RenderService.h"

namespace platform::gl {
namespace {

// How far a lamp's light reaches, in lamp radii, and at most past its edge (in its mesh's
// units), so a large lit panel does not flood the table.
constexpr float kHaloReach = 3.0f;
constexpr float kMostPastEdge = 1.2f;
// A lamp thinner than this share of its width is flat: its light lies on its plane.
constexpr float kFlatShare = 0.3f;
constexpr float kHaloStrength = 0.9f;

const std::string& GlowProgram() {
    static const std::string name = "shaders/lamp_glow.glsl";
    return name;
}

}  // namespace

LampGlow::LampGlow() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The VAO records which buffer an attribute reads when glVertexAttribPointer runs, so the
    // buffer has to be bound before the pointers are set.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

LampGlow::~LampGlow() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void LampGlow::Clear() {
    vertices_.clear();
}

void LampGlow::Quad(const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& color,
                    float kind) {
    // The corner signs double as uv, which runs from -1 to 1 with 0 at the centre; u and v are
    // half-edges, so the quad spans twice their length.
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        const Vector3 p = center + u * c[0] + v * c[1];
        vertices_.push_back({{p.x, p.y, p.z}, {c[0], c[1]}, {color.x, color.y, color.z, kind}});
    }
}

void LampGlow::AddHalo(const Matrix4& model, const Bounds& localBounds, const Vector3& color,
                       const Vector3& eye) {
    const Vector3& e = localBounds.extents;
    const float widest = std::max({e.x, e.y, e.z});
    if (widest <= 0.0f) return;
    const Vector3 center = Vector3(model * Vector4(localBounds.center, 1.0f));
    const Vector3 tint = color * kHaloStrength;
    // Half extents of (0.5, 0.02, 0.5) give thin = 1, and 0.02 is below 0.3 * 0.5, so the quad
    // spans z (a = 2) and x (b = 0).
    int thin = 0;
    if (e.y < e[thin]) thin = 1;
    if (e.z < e[thin]) thin = 2;
    if (e[thin] < kFlatShare * widest) {
        const int a = (thin + 1) % 3, b = (thin + 2) % 3;
        Vector3 u(0.0f), v(0.0f);
        // A half-width of 0.2 reaches 0.6; one of 2 reaches 3.2 rather than 6.
        u[a] = std::min(e[a] * kHaloReach, e[a] + kMostPastEdge);
        v[b] = std::min(e[b] * kHaloReach, e[b] + kMostPastEdge);
        // With w = 0 the model's rotation and scale apply to the half-edges but its translation
        // does not.
        Quad(center, Vector3(model * Vector4(u, 0.0f)), Vector3(model * Vector4(v, 0.0f)), tint,
             1.0f);
        return;
    }
    // Round lamps: a disc facing the eye through the lamp's middle; the lamp hides its inner
    // part, so the light shows around it and the lamp keeps its own colour.
    const float radius = glm::length(Vector3(model * Vector4(e, 0.0f)));
    Vector3 toEye = eye - center;
    const float distance = glm::length(toEye);
    // An eye within the lamp's radius gets no disc, which also keeps the division below away from
    // zero.
    if (distance <= radius) return;
    toEye /= distance;
    // Near-vertical views take x as the reference, since a cross product with y would shrink
    // towards zero there.
    const Vector3 side = glm::normalize(
        glm::cross(toEye, std::fabs(toEye.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
    const Vector3 up = glm::cross(side, toEye);
    const float reach = std::min(radius * kHaloReach * 0.7f, radius + kMostPastEdge);
    Quad(center, side * reach, up * reach, tint, 1.0f);
}

void LampGlow::AddGlass(const GlassPane& pane, const Vector3& eye) {
    pane.Streaks(eye, streaks_);
    const Vector3 color(pane.color);
    for (const GlassPane::Streak& streak : streaks_) {
        Quad((streak.from + streak.to) * 0.5f, (streak.to - streak.from) * 0.5f, streak.halfWidth,
             color, 0.0f);
    }
}

void LampGlow::Draw(Device& device, const Matrix4& viewProj, RenderStats& stats) {
    if (vertices_.empty()) return;
    const Program* program = device.GetProgram(GlowProgram(), 0);
    if (!program) return;
    glUseProgram(program->id);
    glUniformMatrix4fv(program->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Depth stays unwritten so that overlapping quads all add up.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<long>(vertices_.size() / 3);
}

}  // namespace platform::gl

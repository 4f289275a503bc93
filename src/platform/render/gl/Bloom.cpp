/*
 * Lays a glow over a drawn frame: the frame is shrunk into a small target, filtered along x, then
 * along y, and blended back on top. Apply runs the whole chain and needs its programs and three
 * equal-sized targets before it touches the frame. The passes hand their result on through
 * textures, small_ to glowA_ to glowB_, so a pass reads one target while it draws into another.
 * The programs belong to the device; the targets and the vertex array are owned here and need a
 * current GL context.
 */
#include "platform/render/gl/Bloom.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderService.h"

namespace platform::gl {
namespace {

// How strongly a lit lamp lights the playfield around it.
constexpr float kStrength = 2.2f;

const std::string& BrightProgram() {
    static const std::string name = "shaders/bloom_bright.glsl";
    return name;
}
const std::string& BlurProgram() {
    static const std::string name = "shaders/bloom_blur.glsl";
    return name;
}
const std::string& AddProgram() {
    static const std::string name = "shaders/bloom_add.glsl";
    return name;
}

}  // namespace

Bloom::Target::~Target() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
}

// Storage is made anew only when the size changes; the GL names are kept. A new allocation leaves
// this target's texture and framebuffer bound.
bool Bloom::Target::Ensure(int w, int h) {
    if (fbo && w == width && h == height) return true;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &texture);
    }
    width = w;
    height = h;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects a mip chain,
    // without which the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) Log::Error("Bloom: a glow buffer is incomplete");
    return complete;
}

Bloom::Bloom(Device& device) : device_(device) {
    // The passes read no vertex attributes, but a core profile refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &vao_);
}

Bloom::~Bloom() {
    glDeleteVertexArrays(1, &vao_);
}

bool Bloom::LoadPrograms() {
    if (bright_ && blur_ && add_) return true;
    // The device remembers a failed build as null, so trying again on a later frame costs lookups
    // and not compiles.
    bright_ = device_.GetProgram(BrightProgram(), 0);
    blur_ = device_.GetProgram(BlurProgram(), 0);
    add_ = device_.GetProgram(AddProgram(), 0);
    if (!bright_ || !blur_ || !add_) return false;
    brightDirection_ = glGetUniformLocation(bright_->id, "tb_Direction");
    blurDirection_ = glGetUniformLocation(blur_->id, "tb_Direction");
    strength_ = glGetUniformLocation(add_->id, "tb_Strength");
    return true;
}

void Bloom::Pass(const Target& target, GLuint source) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Bloom::Apply(GLuint frameFbo, int width, int height, int divisor, RenderStats& stats) {
    if (divisor <= 0) return;
    // A divisor of 1 becomes 2 and 12 becomes 8; a 1920 x 1080 frame at 4 gives a 480 x 270 glow.
    divisor = std::clamp(divisor, 2, 8);
    if (!LoadPrograms()) return;
    const int glowWidth = std::max(width / divisor, 1), glowHeight = std::max(height / divisor, 1);
    if (!small_.Ensure(glowWidth, glowHeight) || !glowA_.Ensure(glowWidth, glowHeight) ||
        !glowB_.Ensure(glowWidth, glowHeight)) {
        // Ensure may have left one of its own framebuffers bound.
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        return;
    }

    // A filtered copy shrinks the frame in one cheap step; the blur smooths what it skips.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, small_.fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, glowWidth, glowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);

    glUseProgram(bright_->id);
    // One texel sideways in the small target, 1/480 at a width of 480; the second pass steps one
    // texel along y instead.
    glUniform2f(brightDirection_, 1.0f / static_cast<float>(glowWidth), 0.0f);
    Pass(glowA_, small_.texture);
    glUseProgram(blur_->id);
    glUniform2f(blurDirection_, 0.0f, 1.0f / static_cast<float>(glowHeight));
    Pass(glowB_, glowA_.texture);

    // Adding 1 to alpha leaves the frame opaque again for the window.
    glEnable(GL_BLEND);
    // Colour adds the glow times the frame's alpha: an alpha of 0.25 lets in a quarter of it, 0
    // none.
    glBlendFuncSeparate(GL_DST_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    glUseProgram(add_->id);
    glUniform1f(strength_, kStrength);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, width, height);
    glBindTexture(GL_TEXTURE_2D, glowB_.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glDisable(GL_BLEND);
    // With alpha closed to writes, what is drawn next cannot undo the opaque alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    stats.drawCalls += 3;
    stats.glowWidth = glowWidth;
    stats.glowHeight = glowHeight;
}

}  // namespace platform::gl

/*
 * Renders the surroundings of a point into a cube texture, one face at a time, through a single
 * framebuffer. Ensure must succeed first; then BeginFace is called for a face and its drawing done
 * before the next, and Finish comes last, once the six faces are filled. The faces share one depth
 * buffer, so the caller has to clear it between them.
 */
#include "platform/render/gl/EnvironmentMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"

namespace platform::gl {
namespace {

constexpr float kNear = 0.05f;
constexpr float kFar = 300.0f;

}  // namespace

EnvironmentMap::~EnvironmentMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool EnvironmentMap::Ensure(int size) {
    // The result for a size is remembered, so a failure is neither tried nor logged again until
    // the size changes.
    if (texture_ && size == size_) return complete_;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &texture_);
        glGenRenderbuffers(1, &depth_);
    }
    size_ = size;
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    for (int face = 0; face < 6; ++face) {
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_RGBA8, size,
                     size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    // This filter needs the smaller levels, so the texture is not complete for sampling until
    // Finish has made them.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // One face is enough for the check; BeginFace attaches the one to be drawn.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
                           texture_, 0);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete_) Log::Error("Renderer: the environment map's frame buffer is incomplete");
    return complete_;
}

Matrix4 EnvironmentMap::BeginFace(int face, const Vector3& position) {
    // The cube map's own layout: each face's direction and which way is up in it.
    static const Vector3 kDirections[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                           {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // Looking along y, an up of -y would be parallel to the view, so those two faces take theirs
    // from z.
    static const Vector3 kUps[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1},
                                    {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                           static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), texture_, 0);
    glViewport(0, 0, size_, size_);
    const auto f = static_cast<std::size_t>(face);
    // Six square views of 90 degrees meet at their edges and together cover the whole sphere.
    // Nothing nearer than 0.05 or farther than 300 units shows.
    return glm::perspective(glm::radians(90.0f), 1.0f, kNear, kFar) *
           glm::lookAt(position, position + kDirections[f], kUps[f]);
}

void EnvironmentMap::Finish() {
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
}

}  // namespace platform::gl

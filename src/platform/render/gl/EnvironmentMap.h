#pragma once

// Private to the render module: the cube map reflective materials mirror, drawn from the
// scene once.

#include "platform/core/Math.h"
#include "platform/render/gl/GlDevice.h"

namespace platform::gl {

class EnvironmentMap {
public:
    EnvironmentMap() = default;
    ~EnvironmentMap();
    EnvironmentMap(const EnvironmentMap&) = delete;
    EnvironmentMap& operator=(const EnvironmentMap&) = delete;

    // Makes the cube `size` pixels a side (its contents undefined until drawn); false when the
    // GL cannot (logged once per size).
    bool Ensure(int size);
    // Binds face 0..5 (+x, -x, +y, -y, +z, -z) for drawing, clears nothing, and gives the
    // view-projection that looks along it from `position`.
    Matrix4 BeginFace(int face, const Vector3& position);
    // Makes the smaller levels after all faces are drawn.
    void Finish();

    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    GLuint fbo_ = 0, texture_ = 0, depth_ = 0;
    int size_ = 0;
    bool complete_ = false;
};

}  // namespace platform::gl

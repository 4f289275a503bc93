#pragma once

// Private to the render module: the GL objects behind meshes, textures and shaders.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Name.h"
#include "platform/core/Object.h"
#include "platform/render/gl/Gl.h"

namespace platform {
class Mesh;
class Texture;
}  // namespace platform

namespace platform::gl {

// Compile-time switches of the surface shaders.
enum Variant : std::uint32_t {
    kUnlit = 1u << 0,
    kVertexLit = 1u << 1,
    kAlphaTest = 1u << 2,
    kEmission = 1u << 3,
    kShadows = 1u << 4,
    kPremultiply = 1u << 5,
    // Mirrors the drawn environment (materials with _Metallic above zero).
    kReflect = 1u << 6,
    // Opaque surfaces write 1 - their glow into alpha, for the lamp glow pass.
    kGlowMask = 1u << 7,
    // Reflective surfaces mirror the environment map taken from the scene.
    kEnvironment = 1u << 8,
    // No main texture: the colour alone, one texture read a pixel less.
    kNoTexture = 1u << 9,
};

// A material-driven uniform: any active uniform whose name starts with '_'.
struct PropertyUniform {
    enum class Kind { Float, Color, Texture, TextureST };
    Name name;
    GLint location;
    Kind kind;
    // Texture unit for textures.
    int unit;
};

constexpr int kMaxPointLights = 8;
constexpr GLint kShadowUnit = 7;
constexpr GLint kEnvironmentUnit = 6;

struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, time = -1;
    GLint pointPos = -1, pointColor = -1, pointCount = -1, dirDirection = -1, dirColor = -1;
    GLint shadowMatrix = -1, shadowMap = -1, shadowParams = -1;
    GLint screen = -1, texture = -1;
    std::vector<PropertyUniform> properties;
};

struct GpuMesh {
    std::shared_ptr<ObjectHandle> owner;
    std::uint32_t revision = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    std::shared_ptr<ObjectHandle> owner;
    std::uint32_t revision = 0;
    GLuint id = 0;
    // Pixels given at least once; mip levels made from the last ones given.
    bool uploaded = false;
    bool mipmapped = false;
    // Finest mip levels left out (too fine for the screen).
    int dropped = 0;
};

// Interleaved vertex of meshes and line ribbons.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// One per GL context. Uploads lazily and again after an asset's revision changes; GPU
// copies of deleted assets go at Purge().
class Device {
public:
    explicit Device(bool gles);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool gles() const { return gles_; }
    // The program for a shader file and variant; nullptr when it does not build (logged once).
    const Program* GetProgram(const std::string& file, std::uint32_t variant);
    const GpuMesh& Upload(const Mesh& mesh);
    // White for nullptr.
    GLuint TextureId(const Texture* texture);
    void Purge();

    // A VAO over a stream buffer in MeshVertex layout, for line ribbons.
    GLuint lineVao() const { return lineVao_; }
    GLuint lineVbo() const { return lineVbo_; }
    GLuint painterVao() const { return painterVao_; }
    GLuint painterVbo() const { return painterVbo_; }

private:
    std::unique_ptr<Program> Build(const std::string& file, std::uint32_t variant);

    bool gles_;
    // By file, then variant: a draw looks its program up without building a key string.
    using ProgramVariants = std::map<std::uint32_t, std::unique_ptr<Program>>;
    std::map<std::string, ProgramVariants, std::less<>> programs_;
    std::unordered_map<const ObjectHandle*, GpuMesh> meshes_;
    std::unordered_map<const ObjectHandle*, GpuTexture> textures_;
    std::map<std::string, std::string> sources_;
    GLuint white_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    GLuint painterVao_ = 0, painterVbo_ = 0;
};

// Blend factor code (BlendFactor) to GL.
GLenum ToGlBlend(int code);

}  // namespace platform::gl

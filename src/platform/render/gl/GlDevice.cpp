/*
 * Turns shader files, meshes and textures into GL objects on first use and keeps them cached.
 * GetProgram caches by file and variant, failures included; Upload and TextureId cache by asset
 * handle and compare revision numbers, so an unchanged asset costs a lookup and a changed one is
 * sent again. The helpers at the top build the shader preludes and prepare texels and mip levels
 * for what the platform's GL can take. Purge frees the GL objects of assets that are gone, and the
 * destructor frees the rest. The calls need the device's GL context to be current.
 */
#include "platform/render/gl/GlDevice.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Assets.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Mesh.h"
#include "platform/render/Painter.h"
#include "platform/render/Texture.h"

namespace platform::gl {
namespace {

// The text put before a shader file. One file holds both stages and picks its parts by VERTEX or
// FRAGMENT, while VARYING becomes out in the first and in in the second, so a varying is declared
// once. The version line has to come first, which is why the files cannot carry their own.
std::string Prelude(bool gles, bool vertex, std::uint32_t variant) {
    // GLSL ES gives fragment shaders no default precision for floats and none for shadow samplers,
    // so a shader using them would not compile without these lines.
    std::string text = gles ? "#version 300 es\n"
                              "precision highp float;\n"
                              "precision highp int;\n"
                              "precision highp sampler2D;\n"
                              "precision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    text += vertex ? "#define VERTEX 1\n#define VARYING out\n"
                   : "#define FRAGMENT 1\n#define VARYING in\n";
    const std::pair<Variant, const char*> defines[] = {
        {kUnlit, "UNLIT"},        {kVertexLit, "VERTEXLIT"}, {kAlphaTest, "ALPHATEST"},
        {kEmission, "EMISSION"},  {kShadows, "SHADOWS"},     {kPremultiply, "PREMULTIPLY"},
        {kReflect, "REFLECT"},    {kGlowMask, "GLOWMASK"},   {kEnvironment, "ENVMAP"},
        {kNoTexture, "NOTEXTURE"}};
    // The bits combine: kUnlit | kShadows yields the UNLIT and SHADOWS defines and no others.
    for (const auto& [bit, name] : defines) {
        if (variant & bit) text += std::string("#define ") + name + " 1\n";
    }
    // Restarts the line count, so compile errors name lines of the shader file and not of the file
    // plus prelude.
    text += "#line 1\n";
    return text;
}

// Gives a shader the caller must delete, or 0 with `error` filled; a failed shader is deleted
// here.
GLuint Compile(GLenum stage, const std::string& source, const std::string& file,
               std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length can be 0, and the buffer keeps at least one zero byte. Reading it
    // through c_str() below stops at the terminator, which keeps padding out of the message.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = file + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log.c_str();
    glDeleteShader(shader);
    return 0;
}

// GL's names for a texture format: internal format, format, bytes a texel.
struct GlFormat {
    GLint internal;
    GLenum format;
    // Bytes in the data handed to GL, which can differ from the texture's own: coverage without
    // swizzling is 1 byte in memory and 4 here.
    int bytes;
};

#ifndef __EMSCRIPTEN__
// Coverage textures are one channel, read as white with that alpha (swizzled).
constexpr bool kCoverageTextures = true;
#else
// WebGL 2 has no texture swizzle: coverage goes up as white texels with that alpha.
constexpr bool kCoverageTextures = false;
#endif

GlFormat GlFormatOf(TextureFormat format) {
    if (format == TextureFormat::Alpha8 && kCoverageTextures) return {GL_R8, GL_RED, 1};
    return {GL_RGBA8, GL_RGBA, 4};
}

// The texels to give GL: a texture's own, or its coverage as white texels with that alpha.
const std::uint8_t* UploadTexels(const Texture& texture, std::vector<std::uint8_t>& expanded) {
    // The pointer returned leads into the texture's pixels or into `expanded`, so both must stay
    // unchanged until GL has read it.
    if (texture.format() != TextureFormat::Alpha8 || kCoverageTextures) {
        return texture.pixels().data();
    }
    // A coverage byte of 128 becomes the four bytes 255, 255, 255, 128.
    expanded.resize(texture.pixels().size() * 4);
    for (std::size_t i = 0; i < texture.pixels().size(); ++i) {
        expanded[i * 4] = expanded[i * 4 + 1] = expanded[i * 4 + 2] = 255;
        expanded[i * 4 + 3] = texture.pixels()[i];
    }
    return expanded.data();
}

// The whole mip chain, built here: Mesa's glGenerateMipmap draws each level with a shader
// that llvmpipe first compiles, which costs more than the filtering itself.
void UploadMipChain(const std::uint8_t* pixels, int width, int height, const GlFormat& gl) {
    std::vector<std::uint8_t> above, below;
    const std::uint8_t* from = pixels;
    // An 8 x 2 base gives 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3; a 1 x 1 base gives none.
    for (GLint level = 1; width > 1 || height > 1; ++level) {
        int w = 0, h = 0;
        Texture::HalveLevel(from, width, height, gl.bytes, below, w, h);
        glTexImage2D(GL_TEXTURE_2D, level, gl.internal, w, h, 0, gl.format, GL_UNSIGNED_BYTE,
                     below.data());
        // The level just made becomes the source of the next. Swapping keeps source and
        // destination apart and reuses both buffers.
        above.swap(below);
        from = above.data();
        width = w;
        height = h;
    }
}

// Levels made ahead (Texture::PrepareMipLevels) from `first` on, below a base of `width` x
// `height`.
void UploadPreparedLevels(const std::vector<std::vector<std::uint8_t>>& levels, std::size_t first,
                          int width, int height, const GlFormat& gl) {
    // levels[0] is already half the full image. With a 4096 texture and `first` 2, the base is
    // levels[1] at 1024, so levels[2] at 512 goes up as GL level 1.
    for (std::size_t i = first; i < levels.size(); ++i) {
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i - first + 1), gl.internal, width, height,
                     0, gl.format, GL_UNSIGNED_BYTE, levels[i].data());
    }
}

// The finest mip levels of `texture` with a side more than kDetail times the screen's larger
// side: only a view that magnifies the texture that much would sample them (the table's art
// across a small window). Their memory is left out until the screen grows.
int LevelsBeyondTheScreen(const Texture& texture) {
    constexpr int kDetail = 3;
    const int screen = std::max(Screen::width(), Screen::height());
    // Without a known screen size nothing is left out.
    if (screen <= 0) return 0;
    int levels = 0;
    // On a screen 800 wide the limit is 2400: a side of 4096 drops one level to 2048, and 8192
    // drops two.
    for (int side = std::max(texture.width(), texture.height()); side > kDetail * screen;
         side /= 2) {
        ++levels;
    }
    return levels;
}

// Ties slots 0, 1 and 2 to position, normal and uv; the mesh shaders' inputs must use the same
// slots. The vertex array records the buffer bound at each pointer call, so `vbo` has to be bound
// first. It leaves `vao` bound, which Upload relies on.
void SetMeshLayout(GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
}

}  // namespace

// Maps blend factor codes, which are not GL's own enum values, to GL. A code outside 0..10 becomes
// GL_ONE.
GLenum ToGlBlend(int code) {
    switch (code) {
        case 0:
            return GL_ZERO;
        case 1:
            return GL_ONE;
        case 2:
            return GL_DST_COLOR;
        case 3:
            return GL_SRC_COLOR;
        case 4:
            return GL_ONE_MINUS_DST_COLOR;
        case 5:
            return GL_SRC_ALPHA;
        case 6:
            return GL_ONE_MINUS_SRC_COLOR;
        case 7:
            return GL_DST_ALPHA;
        case 8:
            return GL_ONE_MINUS_DST_ALPHA;
        case 9:
            return GL_SRC_ALPHA_SATURATE;
        case 10:
            return GL_ONE_MINUS_SRC_ALPHA;
        default:
            return GL_ONE;
    }
}

// Sets up what does not depend on an asset: the white texel that stands in for a missing texture,
// and vertex arrays for lines and for the painter. Lines share the mesh layout, while painter
// vertices have two-part positions and a colour. The buffers get no data here.
Device::Device(bool gles) : gles_(gles) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mip levels, which this one-texel texture lacks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    SetMeshLayout(lineVao_, lineVbo_);

    glGenVertexArrays(1, &painterVao_);
    glGenBuffers(1, &painterVbo_);
    glBindVertexArray(painterVao_);
    glBindBuffer(GL_ARRAY_BUFFER, painterVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Painter::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Painter::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Painter::Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Painter::Vertex, color)));
    glBindVertexArray(0);
}

Device::~Device() {
    for (auto& [file, variants] : programs_) {
        for (auto& [variant, program] : variants) {
            // A failed build is cached as null and has nothing to delete.
            if (program) glDeleteProgram(program->id);
        }
    }
    for (auto& [handle, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [handle, texture] : textures_) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &painterVao_);
    glDeleteBuffers(1, &painterVbo_);
}

// Builds a program the first time a file and variant are asked for. The null of a failed build is
// kept too, so it is not compiled or logged again on each draw. The device owns the program, and
// Purge leaves it alone, so callers may hold the pointer while the device lives.
const Program* Device::GetProgram(const std::string& file, std::uint32_t variant) {
    auto byFile = programs_.find(file);
    if (byFile == programs_.end()) byFile = programs_.emplace(file, ProgramVariants()).first;
    auto found = byFile->second.find(variant);
    if (found != byFile->second.end()) return found->second.get();
    auto& slot = byFile->second[variant];
    slot = Build(file, variant);
    return slot.get();
}

// Makes one variant of a shader file, or null with the reason logged. The file's text is kept in
// sources_, so further variants compile from memory.
std::unique_ptr<Program> Device::Build(const std::string& file, std::uint32_t variant) {
    auto source = sources_.find(file);
    if (source == sources_.end()) {
        const std::string path = Assets::Resolve(file);
        constexpr std::size_t kMaxBytes = 1 << 20;
        std::string text;
        std::string error;
        if (path.empty()) {
            Log::Error("Renderer: shader file \"" + file + "\" not found");
        } else if (!ReadRegularFile(path, kMaxBytes, text, error)) {
            Log::Error("Renderer: shader " + error);
        } else if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            Log::Error("Renderer: shader file \"" + file + "\" is empty");
            text.clear();
        }
        if (text.empty()) {
            // An empty entry marks the file as unusable: its other variants return null without
            // reading or logging again.
            sources_[file] = "";
            return nullptr;
        }
        source = sources_.emplace(file, std::move(text)).first;
    }
    if (source->second.empty()) return nullptr;

    std::string error;
    const GLuint vs =
        Compile(GL_VERTEX_SHADER, Prelude(gles_, true, variant) + source->second, file, error);
    // The fragment stage is compiled only after the vertex stage succeeds, so `error` holds the
    // first failure and not a later one.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER,
                                   Prelude(gles_, false, variant) + source->second, file, error)
                         : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Log::Error("Renderer: shader " + error);
        return nullptr;
    }
    auto program = std::make_unique<Program>();
    program->id = glCreateProgram();
    glAttachShader(program->id, vs);
    glAttachShader(program->id, fs);
    glLinkProgram(program->id);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program->id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program->id, length, nullptr, log.data());
        Log::Error("Renderer: shader " + file + " does not link: " + log.c_str());
        glDeleteProgram(program->id);
        return nullptr;
    }

    const GLuint id = program->id;
    // A uniform the variant does not use has location -1, which glUniform calls ignore.
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    program->model = at("tb_Model");
    program->viewProj = at("tb_ViewProj");
    program->normalMatrix = at("tb_NormalMatrix");
    program->cameraPos = at("tb_CameraPos");
    program->time = at("tb_Time");
    program->pointPos = at("tb_PointPos");
    program->pointColor = at("tb_PointColor");
    program->pointCount = at("tb_PointCount");
    program->dirDirection = at("tb_DirDirection");
    program->dirColor = at("tb_DirColor");
    program->shadowMatrix = at("tb_ShadowMatrix");
    program->shadowMap = at("tb_ShadowMap");
    program->shadowParams = at("tb_ShadowParams");
    program->screen = at("tb_Screen");
    program->texture = at("tb_Texture");

    // glUniform1i writes to the program in use, so it must be current while the samplers get their
    // units. The units stay with the program, and drawing only has to bind textures to them.
    glUseProgram(id);
    // Left at its default of 0, the shadow sampler could share a unit with a plain 2D sampler, and
    // GL rejects a draw with two sampler types on one unit.
    if (program->shadowMap >= 0) glUniform1i(program->shadowMap, kShadowUnit);
    if (program->texture >= 0) glUniform1i(program->texture, 0);
    if (const GLint environment = at("tb_Environment"); environment >= 0)
        glUniform1i(environment, kEnvironmentUnit);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // Finds the material properties by asking the linked program: uniforms whose names start with
    // an underscore. Those the compiler dropped do not appear, so a variant lists only what it
    // reads.
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        if (length <= 1 || name[0] != '_') continue;
        std::string text(name, static_cast<std::size_t>(length));
        PropertyUniform property{Name(text), glGetUniformLocation(id, name),
                                 PropertyUniform::Kind::Float, -1};
        if (type == GL_SAMPLER_2D) {
            property.kind = PropertyUniform::Kind::Texture;
            // Units count up from 0 in the order GL lists the samplers, which need not be the
            // order in the file. Whoever binds the textures must go by `unit`.
            property.unit = unit++;
            glUniform1i(property.location, property.unit);
        } else if (type == GL_FLOAT_VEC4 && text.size() > 3 &&
                   text.compare(text.size() - 3, 3, "_ST") == 0) {
            // Tested before the plain vec4 case, which would otherwise take it for a colour. The
            // suffix is cut, so "_Foo_ST" is stored under "_Foo", the name of the texture it
            // belongs to.
            property.kind = PropertyUniform::Kind::TextureST;
            property.name = Name(text.substr(0, text.size() - 3));
        } else if (type == GL_FLOAT_VEC4) {
            property.kind = PropertyUniform::Kind::Color;
        } else if (type != GL_FLOAT) {
            // Other types, such as matrices and integers, are not material properties. A plain
            // float passes through with the kind set above.
            continue;
        }
        program->properties.push_back(property);
    }
    glUseProgram(0);
    return program;
}

// Sends a mesh on first use and after a revision change; otherwise it returns the cached entry
// without GL calls. The reference is for immediate use, as Purge may erase the entry.
const GpuMesh& Device::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.handle().get()];
    if (gpu.owner && gpu.revision == mesh.revision()) return gpu;
    if (!gpu.owner) {
        // Holding the handle keeps its address, the cache key, from being reused by another mesh
        // while this entry exists.
        gpu.owner = mesh.handle();
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        SetMeshLayout(gpu.vao, gpu.vbo);
        // SetMeshLayout left the vertex array bound, so this index buffer is recorded in it and
        // returns with each later bind.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    gpu.revision = mesh.revision();
    // GL wants one interleaved buffer, while the mesh keeps separate arrays. Normals and uvs are
    // read at the position's index, so they must be as long as the positions.
    std::vector<MeshVertex> vertices(mesh.vertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& p = mesh.positions()[i];
        const Vector3& n = mesh.normals()[i];
        const Vector2& uv = mesh.uvs()[i];
        vertices[i] = MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    glBindVertexArray(gpu.vao);
    // The array buffer binding is not part of the vertex array and needs its own bind; the index
    // buffer comes with the array.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // Unbound, so that a later index buffer bind does not change this mesh.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
    return gpu;
}

// Gives the GL texture, sending pixels or sampling when they changed. White stands in for null or
// an empty size. An upload leaves the texture bound to the active unit but a cached return binds
// nothing, so callers must bind the result themselves.
GLuint Device::TextureId(const Texture* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    GpuTexture& gpu = textures_[texture->handle().get()];
    // Worked out on each call, since the screen may have changed. A smaller screen alone sends
    // nothing again: only a drop below the one in use counts as finer.
    const int drop = texture->mipmaps() ? LevelsBeyondTheScreen(*texture) : 0;
    // A screen grown past what was left out needs the finer levels back.
    const bool finer = gpu.uploaded && drop < gpu.dropped;
    if (gpu.owner && gpu.revision == texture->revision() && !finer) return gpu.id;
    if (!gpu.owner) {
        gpu.owner = texture->handle();
        glGenTextures(1, &gpu.id);
    }

    gpu.revision = texture->revision();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // An unreadable texture uploaded before has only its sampling changed; one this context
    // has never had, or needs finer, reads its pixels back from its file.
    if (texture->pixels().empty() && (!gpu.uploaded || finer)) texture->RestorePixels();
    // Without pixels the image on the GPU stays as it is, and only the sampling below is set.
    const bool pixels = !texture->pixels().empty();
    const GlFormat format = GlFormatOf(texture->format());
    std::vector<std::uint8_t> expanded, reduced;
    const std::uint8_t* texels = pixels ? UploadTexels(*texture, expanded) : nullptr;
    int width = texture->width(), height = texture->height();
    const auto& prepared = texture->mipLevels();
    // A chain made ahead serves only if it reaches past the dropped levels and has the byte layout
    // GL gets. Coverage expanded to four bytes does not match its one-byte levels, so those are
    // filtered here instead.
    const bool ready = pixels && texture->mipmaps() &&
                       prepared.size() >= static_cast<std::size_t>(drop) && !prepared.empty() &&
                       format.bytes == texture->bytesPerTexel();
    if (pixels) {
        for (int level = 0; level < drop; ++level) {
            if (ready) {
                width = std::max(width / 2, 1);
                height = std::max(height / 2, 1);
                texels = prepared[static_cast<std::size_t>(level)].data();
                continue;
            }
            std::vector<std::uint8_t> next;
            // `texels` may point into `reduced` from the round before, so the new level goes to a
            // separate buffer first. Width and height go in by value and come back halved through
            // the references.
            Texture::HalveLevel(texels, width, height, format.bytes, next, width, height);
            reduced.swap(next);
            texels = reduced.data();
        }
        gpu.dropped = drop;
        // Rows are packed without padding. With the default alignment of 4, a one-byte row 5
        // texels wide would be read as 8 bytes and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, format.internal, width, height, 0, format.format,
                     GL_UNSIGNED_BYTE, texels);
        if (format.bytes == 1) {
            // The one stored channel arrives as red; shaders then see white with that value as
            // alpha, the same as from the expanded form.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        gpu.uploaded = true;
        // A new base makes the old smaller levels stale.
        gpu.mipmapped = false;
    }
    const GLint wrap = texture->wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const bool linear = texture->filter() == TextureFilter::Linear;
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    if (texture->mipmaps()) {
        // Prepared levels are cheapest, then filtering here. If the pixels are gone and mipmaps
        // were switched on later, only GL still has the image, so it makes the levels from its
        // base.
        if (ready) {
            UploadPreparedLevels(prepared, static_cast<std::size_t>(drop), width, height, format);
        } else if (pixels) {
            UploadMipChain(texels, width, height, format);
        } else if (!gpu.mipmapped) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        gpu.mipmapped = true;
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // Magnifying reads the base level alone, so this filter has no mipmap form.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    // This has to come last: it may free the pixels and levels that `texels` and `prepared` refer
    // to.
    texture->PixelsUploaded();
    return gpu.id;
}

// Frees the GL objects of meshes and textures that no longer exist. The held handle outlives its
// asset, and its null `object` tells that the asset is gone. GL names go before the entry that
// holds them, and erase() gives the next entry to look at.
void Device::Purge() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner && !it->second.owner->object) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner && !it->second.owner->object) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::gl

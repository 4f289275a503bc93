#pragma once

// Private to the render module: draws a scene and the 2D layer with GL.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/Bounds.h"
#include "platform/render/gl/EnvironmentMap.h"
#include "platform/render/gl/GlDevice.h"
#include "platform/render/gl/LampGlow.h"

namespace platform {
class Camera;
class Light;
class Material;
class Painter;
class Renderer;
class LineRenderer;
class Scene;
struct RenderStats;
}  // namespace platform

namespace platform::gl {

class SceneRenderer {
public:
    explicit SceneRenderer(Device& device);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws every camera of `scene` into the bound framebuffer, `viewportWidth` by
    // `viewportHeight` pixels of it for a screen `width` by `height`; flares go through
    // `flares`.
    void DrawScene(const Scene& scene, int width, int height, int viewportWidth, int viewportHeight,
                   Painter& flares, RenderStats& stats);
    // Draws what the painter queued over the bound framebuffer.
    void DrawPainter(const Painter& painter, RenderStats& stats);

private:
    // Pixels [x0, x1) x [y0, y1) of the viewport.
    struct ScreenRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Entry {
        Renderer* renderer;
        const LineRenderer* line;
        const GpuMesh* mesh;
        Matrix4 model;
        Bounds bounds;
        std::array<std::uint16_t, kMaxPointLights> lights;
        int lightCount;
        bool lightsChosen;
        // Has moved since first drawn: lit per pixel, casts the shadow.
        bool moving;
        // A solid box (its mesh bounds are its surface): light through it stops there.
        bool box;
        // Casts into the shadow map (moves, opaque).
        bool caster;
        // Under the shadow map (then its bounds as the light sees them); shadowed when a
        // caster's column reaches it.
        bool candidate;
        bool shadowed;
        Bounds lightBounds;
        // Where its bounds fall on the screen, found when first needed for this camera.
        bool screenKnown;
        ScreenRect screen;
        // Line ribbon in the stream buffer.
        GLint firstVertex;
        GLsizei vertexCount;
    };
    struct Item {
        Entry* entry;
        const Material* material;
        const Program* program;
        // A large receiver of the shadow (the playfield) is drawn without it, then again with
        // this program only where a shadow can fall.
        const Program* shadowProgram;
        std::uint32_t variant;
        int queue;
        float distance;
    };
    // The space a caster's shadow can fall in, seen from the light: its outline lo..hi, from
    // light-space depth `top` to `reach` away from the light; and where that is on screen.
    struct Column {
        Vector3 lo, hi;
        float top;
        float reach;
        ScreenRect rect;
    };
    struct PointLight {
        Vector3 position;
        float range;
        Vector3 color;
    };

    void Gather(const Scene& scene);
    void DrawCamera(const Camera& camera, int width, int height, Painter& flares,
                    RenderStats& stats);
    void BuildLines(const Vector3& cameraPosition);
    void ChooseLights(Entry& entry, int maxLights);
    // Fits the shadow map around what moves and draws it; false when nothing casts.
    bool DrawShadowMap(RenderStats& stats);
    // A caster's column, `pad` wider than its outline, reaching no further than `furthest`.
    Column ShadowColumn(const Entry& caster, const Matrix4& lightView, float pad, float furthest);
    // How far from the light the rays down a column's four edges (lo..hi seen from the light,
    // from light-space depth `top`) meet a box at the latest; none when one misses it.
    static std::optional<float> DepthThroughBox(const Entry& box, const Matrix4& lightView,
                                                const Vector3& lo, const Vector3& hi, float top);

    // Where a box (corners: bit 0 picks x, bit 1 y, bit 2 z) falls on the viewport, padded by
    // a pixel and cut off just in front of the camera; empty when it is all behind.
    ScreenRect Project(const Vector3 (&corners)[8]) const;
    const ScreenRect& ScreenBounds(Entry& entry);
    // Covers more than an eighth of the viewport.
    bool LargeOnScreen(Entry& entry);
    // The large receivers again with their shadow programs, inside shadowRects_ only.
    void DrawShadowedReceivers(RenderStats& stats);
    void DrawItem(const Item& item, RenderStats& stats);
    // Draws an entry's mesh or line strip and counts it.
    void DrawGeometry(const Entry& entry, RenderStats& stats);
    void UseProgram(const Program& program);
    void ApplyMaterial(const Program& program, const Material& material);
    void SetBlend(bool enabled, GLenum src, GLenum dst);
    void SetDepthWrite(bool write);
    void SetCull(int mode);
    void ResetState();
    void EnsureShadowTarget(int size);
    // Takes the environment map from the scene's reflection probe when the quality level
    // wants one it does not have yet, and binds it.
    void PrepareEnvironment(const Scene& scene, Painter& flares, RenderStats& stats);
    // Halos of the lit lamps this camera sees and the glass's reflections.
    void DrawGlow(const Scene& scene, RenderStats& stats);

    Device& device_;
    std::vector<Entry> entries_;
    std::vector<Item> items_;
    std::vector<PointLight> pointLights_;
    const Light* directional_ = nullptr;
    std::vector<const Camera*> cameras_;
    std::vector<MeshVertex> lineVertices_;
    std::vector<Vector3> linePoints_;
    std::vector<std::pair<float, std::uint16_t>> lightOrder_;

    int viewportWidth_ = 1, viewportHeight_ = 1;
    // Per camera.
    Matrix4 viewProj_{1.0f};
    Vector3 cameraPosition_{0.0f};
    bool shadowsOn_ = false;
    bool softShadows_ = false;
    float shadowStrength_ = 1.0f;
    Matrix4 shadowMatrix_{1.0f};
    std::vector<Column> columns_;
    std::vector<ScreenRect> shadowRects_;
    std::uint32_t epoch_ = 0;
    std::unordered_map<const Program*, std::uint32_t> programEpoch_;

    // GL state caches.
    const Program* program_ = nullptr;
    const Material* material_ = nullptr;
    std::uint32_t materialRevision_ = 0;
    int blendState_ = -1;
    GLenum blendSrc_ = 0, blendDst_ = 0;
    int depthWrite_ = -1;
    int cull_ = -1;

    LampGlow glow_;
    EnvironmentMap environment_;
    bool environmentReady_ = false;
    int nextFace_ = 0;
    bool useEnvironment_ = false;
    const Scene* capturedScene_ = nullptr;
    Vector3 capturedAt_{0.0f};
    // Drawing the environment map's faces: the view comes from these, not the camera.
    bool capturing_ = false;
    Matrix4 captureViewProj_{1.0f};
    Vector3 capturePosition_{0.0f};
    GLuint shadowFbo_ = 0;
    GLuint shadowTexture_ = 0;
    int shadowSize_ = 0;
};

}  // namespace platform::gl

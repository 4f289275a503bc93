/*
 * Draws a scene for its cameras, from gathered renderers and lights down to GL calls. DrawScene()
 * fills the frame's lists once, may capture one face of the environment map, then runs
 * DrawCamera() in camera depth order. Each camera run culls entries into items, draws the shadow
 * map, picks shader variants, sorts, and draws opaque surfaces, their shadowed parts, blended
 * surfaces, halos and flares in that order. Items point into entries_, so that list must not
 * change after Gather(). The Set and Use helpers skip GL calls that match cached state, so code
 * that calls GL directly has to update the caches or end with ResetState().
 */
#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <optional>

#include "platform/core/Scene.h"
#include "platform/core/SmallSort.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GlassPane.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Painter.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderService.h"
#include "platform/render/Renderer.h"

namespace platform::gl {
namespace {

// Strings made once: a name built for each look-up would cost an allocation a draw.
const std::string& ShadowProgram() {
    static const std::string name = "shaders/shadow.glsl";
    return name;
}
const std::string& PainterProgram() {
    static const std::string name = "shaders/painter.glsl";
    return name;
}

// Alpha-tested materials count as opaque too when their queue lies below the threshold; sorting,
// shadows, glow and capturing all split on this one test.
bool Opaque(int queue) {
    return queue < render_queue::kTransparentFirst;
}

// The ranges are half-open: 0 to 10 and 10 to 20 only touch and do not overlap, and an empty range
// at 0 overlaps no range that starts at 0 or later.
bool Overlap(int a0, int a1, int b0, int b1) {
    return a0 < b1 && b0 < a1;
}

// Distance from a point to the nearest point of a box.
float DistanceTo(const Bounds& b, const Vector3& p) {
    // Each axis counts only what lies outside the box, so a point inside gives 0. With half
    // extents of 1 about the origin, the point (3, 0, 0) gives 2.
    const Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.0f));
    return glm::length(d);
}

// The environment map is small and blurred by the curve of what mirrors it: lines, and
// things under about a pixel of it, are left out of its views.
bool WorthCapturing(const LineRenderer* line, const Bounds& bounds, const Vector3& from) {
    // Compares the half-diagonal with the distance: at 10 units away, anything with a
    // half-diagonal under 0.3 is skipped.
    constexpr float kSmallest = 0.03f;
    return !line && glm::length(bounds.extents) >= kSmallest * glm::distance(from, bounds.center);
}

}  // namespace

SceneRenderer::SceneRenderer(Device& device) : device_(device) {}

SceneRenderer::~SceneRenderer() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// Rebuilds the frame's entries, lights and cameras from the global instance lists, keeping what is
// active and belongs to this scene. Camera-dependent fields are left for DrawCamera(), as one
// entry serves all cameras.
void SceneRenderer::Gather(const Scene& scene) {
    entries_.clear();
    for (Renderer* renderer : Renderer::instances()) {
        if (&renderer->scene() != &scene || !renderer->isActiveAndEnabled()) continue;
        if (renderer->drawnMaterials().empty()) continue;
        Entry entry{};
        entry.renderer = renderer;
        // A ribbon's points are already in world space, so its model matrix is the identity. Fewer
        // than two points span no segment.
        if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            if (line->positionCount() < 2) continue;
            entry.line = line;
            entry.model = Matrix4(1.0f);
            entry.bounds = line->bounds();
        } else if (const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer)) {
            const auto& mesh = meshRenderer->mesh();
            if (!mesh || mesh->triangleCount() == 0) continue;
            // The entry keeps this address until the frame is drawn. The device holds its meshes
            // in an unordered_map, whose elements stay in place as it grows, so later uploads in
            // this loop do not disturb it; erasing the mesh before drawing would.
            entry.mesh = &device_.Upload(*mesh);
            entry.box = meshRenderer->shape().primitive == MeshPrimitive::Box;
            entry.model = renderer->transform().localToWorld();
            entry.bounds = mesh->bounds().Transformed(entry.model);
        } else {
            continue;
        }
        // The first sighting only records the matrix. A later difference marks the renderer as
        // moving, and nothing here takes that back, even if it returns to where it began. The mark
        // decides per-pixel lighting and shadow casting, so those do not flip each time an object
        // comes to rest.
        Renderer::Motion& motion = renderer->motion();
        if (!motion.seen) {
            motion.seen = true;
            motion.lastModel = entry.model;
        } else if (!motion.moved && motion.lastModel != entry.model) {
            motion.moved = true;
        }
        // Lines count as moving, which gives them per-pixel lighting; DrawShadowMap() still leaves
        // them out as casters.
        entry.moving = motion.moved || entry.line != nullptr;
        entries_.push_back(entry);
    }

    pointLights_.clear();
    directional_ = nullptr;
    for (const Light* light : Light::instances()) {
        if (&light->scene() != &scene || !light->isActiveAndEnabled()) continue;
        if (light->lightType == LightType::Directional) {
            // The first active directional light is the one used; further ones are ignored.
            if (!directional_) directional_ = light;
            continue;
        }
        // ChooseLights() stores light indices in 16 bits, so the list stops at 65535 lights, the
        // last with index 65534. A light without range reaches nothing.
        if (pointLights_.size() >= 0xffff || light->range <= 0.0f) continue;
        pointLights_.push_back({light->transform().position(), light->range,
                                Vector3(light->color) * light->intensity});
    }

    cameras_.clear();
    for (const Camera* camera : Camera::instances()) {
        if (&camera->scene() == &scene && camera->isActiveAndEnabled()) cameras_.push_back(camera);
    }
    // Stable, so cameras of equal depth keep their instance order from frame to frame and do not
    // swap which one draws on top.
    StableSortSmall(cameras_.begin(), cameras_.end(),
                    [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// Two sizes come in: the viewport is in framebuffer pixels and serves GL and the screen
// rectangles, while width and height are the units in which flares are laid out.
void SceneRenderer::DrawScene(const Scene& scene, int width, int height, int viewportWidth,
                              int viewportHeight, Painter& flares, RenderStats& stats) {
    Gather(scene);
    viewportWidth_ = viewportWidth;
    viewportHeight_ = viewportHeight;
    glViewport(0, 0, viewportWidth_, viewportHeight_);
    glFrontFace(GL_CW);
    ResetState();
    // Comes before the cameras because they may sample the map it completes, and after Gather()
    // because the capture draws the same entries.
    PrepareEnvironment(scene, flares, stats);
    for (const Camera* camera : cameras_) DrawCamera(*camera, width, height, flares, stats);
    if (cameras_.empty()) {
        // Nothing looks at the scene: show black rather than an old frame.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Puts both GL and the caches into a known state. The value -1 stands for "unknown": it matches
// neither on nor off, so the next SetBlend(), SetDepthWrite() or SetCull() reaches GL whatever
// other code left behind. Clearing program_ and material_ likewise makes the next item bind and
// upload again.
void SceneRenderer::ResetState() {
    program_ = nullptr;
    material_ = nullptr;
    blendState_ = -1;
    blendSrc_ = blendDst_ = 0;
    depthWrite_ = -1;
    cull_ = -1;
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_SCISSOR_TEST);
    // The alpha channel stays at the clear value (opaque) whatever is blended.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

// Picks the nearest lights whose range reaches the entry's bounding sphere. With a radius of 3 and
// a light 7 away, a range of 5 qualifies (7 - 3 < 5) and a range of 4 does not. The caller keeps
// maxLights within kMaxPointLights, which is also the size of DrawItem()'s upload arrays.
void SceneRenderer::ChooseLights(Entry& entry, int maxLights) {
    entry.lightsChosen = true;
    entry.lightCount = 0;
    if (maxLights <= 0 || pointLights_.empty()) return;
    const float radius = glm::length(entry.bounds.extents);
    lightOrder_.clear();
    for (std::size_t i = 0; i < pointLights_.size(); ++i) {
        const float d = glm::distance(pointLights_[i].position, entry.bounds.center);
        if (d - radius < pointLights_[i].range) {
            lightOrder_.emplace_back(d, static_cast<std::uint16_t>(i));
        }
    }
    const auto count =
        std::min<std::size_t>(lightOrder_.size(), static_cast<std::size_t>(maxLights));
    // Only the first count places need sorting. Pairs compare by distance, then by index, so
    // equally distant lights are chosen the same way each time.
    std::partial_sort(lightOrder_.begin(), lightOrder_.begin() + static_cast<std::ptrdiff_t>(count),
                      lightOrder_.end());
    for (std::size_t i = 0; i < count; ++i) entry.lights[i] = lightOrder_[i].second;
    entry.lightCount = static_cast<int>(count);
}

// Turns each line into a ribbon that faces the given position, which is why it runs again for each
// camera. All ribbons share one vertex buffer, and firstVertex and vertexCount tell DrawGeometry()
// which part belongs to an entry.
void SceneRenderer::BuildLines(const Vector3& cameraPosition) {
    lineVertices_.clear();
    for (Entry& entry : entries_) {
        if (!entry.line) continue;
        entry.line->WorldPoints(linePoints_);
        const std::size_t n = linePoints_.size();
        float total = 0.0f;
        for (std::size_t i = 1; i < n; ++i)
            total += glm::distance(linePoints_[i - 1], linePoints_[i]);
        entry.firstVertex = static_cast<GLint>(lineVertices_.size());
        float along = 0.0f;
        // Used until the first point yields a usable side, so a line that starts with a degenerate
        // segment still gets a finite one.
        Vector3 lastSide(1.0f, 0.0f, 0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) along += glm::distance(linePoints_[i - 1], linePoints_[i]);
            const Vector3& p = linePoints_[i];
            // The direction runs from the previous point to the next, which bends the ribbon
            // evenly at joints. At the ends it is one-sided: of four points, the first uses p1 -
            // p0 and the last p3 - p2.
            const Vector3 tangent =
                linePoints_[std::min(i + 1, n - 1)] - linePoints_[i > 0 ? i - 1 : 0];
            Vector3 toCamera = cameraPosition - p;
            // A camera sitting on the point gives no direction to normalise, so a fixed one stands
            // in.
            toCamera = glm::length(toCamera) > 1e-6f ? glm::normalize(toCamera) : -axis::kForward;
            Vector3 side = glm::cross(tangent, toCamera);
            // The cross product vanishes when the line runs straight at the camera or neighbouring
            // points coincide. Keeping the last side avoids a division by zero and a sudden twist.
            if (glm::length(side) > 1e-6f) lastSide = glm::normalize(side);
            // Share of the length covered so far, used for both the width and the u coordinate.
            // Halfway along a line that narrows from 0.2 to 0, the width is 0.1 and half is 0.05.
            const float s = total > 0.0f ? along / total : 0.0f;
            const float half = 0.5f * (entry.line->startWidth +
                                       (entry.line->endWidth - entry.line->startWidth) * s);
            // Two vertices a point, one on either side, in the order a triangle strip needs: n
            // points make 2n vertices and 2n - 2 triangles.
            for (float v : {0.0f, 1.0f}) {
                const Vector3 q = p + lastSide * (v * 2.0f - 1.0f) * half;
                lineVertices_.push_back(
                    MeshVertex{{q.x, q.y, q.z}, {toCamera.x, toCamera.y, toCamera.z}, {s, v}});
            }
        }
        entry.vertexCount = static_cast<GLsizei>(lineVertices_.size()) - entry.firstVertex;
    }
    if (lineVertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, device_.lineVbo());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(MeshVertex)),
                 lineVertices_.data(), GL_STREAM_DRAW);
}

// Draws one view from the gathered entries. With capturing_ set, the same path draws a face of the
// environment map: the camera lends its layers and background, while the view and position come
// from the capture. Captures use vertex lighting and have no shadows, halos or flares.
void SceneRenderer::DrawCamera(const Camera& camera, int width, int height, Painter& flares,
                               RenderStats& stats) {
    // A new epoch makes UseProgram() send the view, time and light uniforms again, once for each
    // program this view uses.
    ++epoch_;
    const QualityLevel& quality = QualitySettings::current();
    const bool allVertexLit = capturing_ ||
                              camera.actualRenderingPath() == RenderingPath::VertexLit ||
                              quality.vertexLighting;
    viewProj_ = capturing_ ? captureViewProj_ : camera.viewProjectionMatrix();
    cameraPosition_ = capturing_ ? capturePosition_ : camera.transform().position();
    const FrustumPlanes planes = geometry::CalculateFrustumPlanes(viewProj_);

    if (capturing_ || camera.clearFlags != CameraClearFlags::Nothing) {
        GLbitfield mask = GL_DEPTH_BUFFER_BIT;
        // glClear obeys the depth mask, so writing must be on or the old depth would survive. The
        // cache is set along with it to stay true.
        glDepthMask(GL_TRUE);
        depthWrite_ = 1;
        // Other clearing modes wipe only the depth, so this camera draws over the colours already
        // there.
        if (capturing_ || camera.clearFlags == CameraClearFlags::SolidColor) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            const Color& c = camera.backgroundColor;
            // In the environment map, alpha 0 marks the sky the views leave empty.
            glClearColor(c.r, c.g, c.b, capturing_ ? 0.0f : 1.0f);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        glClear(mask);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }

    BuildLines(cameraPosition_);
    items_.clear();
    for (Entry& entry : entries_) {
        // Both results depend on the view: the lights on this camera's limit and the screen
        // rectangle on viewProj_. They are worked out again on first use.
        entry.lightsChosen = false;
        entry.screenKnown = false;
        if (!camera.DrawsLayer(entry.renderer->object().layer()) ||
            !geometry::TestPlanesAABB(planes, entry.bounds) ||
            (capturing_ && !WorthCapturing(entry.line, entry.bounds, capturePosition_))) {
            ++stats.culledRenderers;
            continue;
        }
        ++stats.visibleRenderers;
        // Each material makes an item of its own, and each item draws the whole mesh: a renderer
        // with two materials is drawn twice.
        for (const auto& material : entry.renderer->drawnMaterials()) {
            if (!material) continue;
            const int queue = material->renderQueue();
            if (capturing_ && !Opaque(queue)) continue;
            // Opaque surfaces of one material go nearest first (a switch of program or
            // material costs more than the hidden pixels it would save), so what they hide
            // fails the depth test before it is shaded; blended ones by their centres,
            // furthest first.
            const float distance = Opaque(queue)
                                       ? DistanceTo(entry.bounds, cameraPosition_)
                                       : glm::distance(cameraPosition_, entry.bounds.center);
            items_.push_back({&entry, material.get(), nullptr, nullptr, 0, queue, distance});
        }
    }

    // This step sits between culling and the choice of variants for a reason: DrawShadowMap()
    // finds receivers in items_ and sets entry.shadowed, which the variant loop below reads.
    shadowsOn_ = false;
    shadowRects_.clear();
    if (!allVertexLit && quality.shadows && directional_ &&
        directional_->shadows != LightShadows::None) {
        shadowsOn_ = DrawShadowMap(stats);
        softShadows_ = quality.softShadows && directional_->shadows == LightShadows::Soft;
        shadowStrength_ = std::clamp(directional_->shadowStrength, 0.0f, 1.0f);
        // The shadow pass draws with a viewport of the map's size, so the camera's has to be put
        // back before anything else is drawn.
        glViewport(0, 0, viewportWidth_, viewportHeight_);
        if (shadowsOn_) {
            // The map stays on its own unit for the whole view. Unit 0 is made active again
            // because later texture binds count on it.
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadowTexture_);
            glActiveTexture(GL_TEXTURE0);
        }
    }

    const bool glowMask = quality.bloomDivisor > 0 && !capturing_;
    static const Name emission("_EMISSION"), premultiply("_ALPHAPREMULTIPLY_ON"),
        metallic("_Metallic");
    for (Item& item : items_) {
        const Material& material = *item.material;
        const Shader& shader = material.shader();
        const Entry& entry = *item.entry;
        std::uint32_t variant = 0;
        // Lit surfaces drop to vertex lighting when the whole view does, or when they have not
        // moved and the quality level keeps per-pixel light for moving things.
        if (!shader.lit())
            variant |= kUnlit;
        else if (allVertexLit || (!entry.moving && !quality.staticPerPixel))
            variant |= kVertexLit;
        if (material.alphaTested()) variant |= kAlphaTest;
        if (!material.mainTexture()) variant |= kNoTexture;
        if (material.IsKeywordEnabled(emission)) variant |= kEmission;
        if (material.IsKeywordEnabled(premultiply)) variant |= kPremultiply;
        if (shader.lit()) {
            const auto* metal = material.FindFloat(metallic);
            if (metal && metal->value > 0.0f) {
                variant |= kReflect;
                if (useEnvironment_ && !capturing_) variant |= kEnvironment;
            }
        }
        if (glowMask && Opaque(item.queue)) variant |= kGlowMask;
        item.shadowProgram = nullptr;
        // Shadow look-ups cost time in each pixel. A large opaque surface is therefore drawn
        // without them first, and DrawShadowedReceivers() repeats it with shadowProgram only
        // inside the rectangles a shadow can reach. Small surfaces, blended ones and those that
        // write no depth take the shadowed variant in their single draw, as a repeat would save
        // little or would blend twice.
        if (shadowsOn_ && shader.lit() && entry.shadowed && entry.renderer->receiveShadows) {
            if (Opaque(item.queue) && material.zWrite() && LargeOnScreen(*item.entry))
                item.shadowProgram = device_.GetProgram(shader.sourceFile(), variant | kShadows);
            else
                variant |= kShadows;
        }
        item.variant = variant;
        item.program = device_.GetProgram(shader.sourceFile(), variant);
    }
    // Queue comes first, so all opaque items precede all blended ones; the loops below and
    // DrawShadowedReceivers() rely on that. The pointer comparisons carry no meaning beyond
    // bringing equal programs and equal materials together.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (!Opaque(a.queue)) return a.distance > b.distance;
        if (a.program != b.program) return a.program < b.program;
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;
    });

    const int maxLights = std::clamp(quality.pointLights, 0, kMaxPointLights);
    // Opaque surfaces leave in alpha how much they glow; what is blended leaves it alone.
    bool writingGlow = glowMask || capturing_;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, writingGlow ? GL_TRUE : GL_FALSE);
    bool receiversDrawn = false;
    for (const Item& item : items_) {
        // Shadowed repeats go after the last opaque item and before the first blended one, so
        // blended surfaces lie over the finished ground. They also run before alpha writing is
        // switched off below, because they have to leave the same glow value as the first draw.
        if (!receiversDrawn && !Opaque(item.queue)) {
            DrawShadowedReceivers(stats);
            receiversDrawn = true;
        }
        // A null program means the shader did not build; the item is left out and the rest of the
        // view goes on.
        if (!item.program) continue;
        if (writingGlow && !Opaque(item.queue)) {
            writingGlow = false;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        }
        if (!item.entry->lightsChosen) ChooseLights(*item.entry, maxLights);
        DrawItem(item, stats);
    }
    // Without a blended item the loop never reached the repeats, so they are drawn here.
    if (!receiversDrawn) DrawShadowedReceivers(stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glBindVertexArray(0);
    // A face of the environment map ends here. The caches are reset because PrepareEnvironment()
    // and the next camera carry on with GL state of their own.
    if (capturing_) {
        ResetState();
        return;
    }
    DrawGlow(camera.scene(), stats);

    // Flares over this camera's picture.
    flares.Reset(width, height);
    flares.SetBlend(PaintBlend::Additive);
    const auto glow = Texture::Builtin("glow");
    for (const LensFlare* flare : LensFlare::instances()) {
        if (&flare->scene() != &camera.scene() || !flare->isActiveAndEnabled()) continue;
        if (flare->brightness <= 0.0f) continue;
        const Vector3 screen = camera.WorldToScreenPoint(flare->transform().position());
        // Flares behind the camera or nearer than the near plane would otherwise be projected to a
        // false place on the screen.
        if (screen.z <= camera.nearClipPlane) continue;
        // Size times brightness is a share of the picture's height, capped at 1: a size of 0.5 at
        // brightness 0.4 on a height of 720 gives a radius of 144.
        const float radius =
            std::min(flare->size * flare->brightness, 1.0f) * static_cast<float>(height);
        const Texture& texture = flare->texture ? *flare->texture : *glow;
        flares.DrawImage(Rect{screen.x - radius, screen.y - radius, radius * 2.0f, radius * 2.0f},
                         texture, flare->color);
    }
    DrawPainter(flares, stats);
    ResetState();
}

// Builds the environment map over several frames and sets useEnvironment_ once it can be sampled.
// nextFace_ holds the progress: -1 while waiting, then the face to draw. The first frame only
// moves it to 0, frames two to seven draw faces 0 to 5, and the seventh finishes the map and uses
// it at once. After that the map is kept and only bound.
void SceneRenderer::PrepareEnvironment(const Scene& scene, Painter& flares, RenderStats& stats) {
    useEnvironment_ = false;
    const int size = QualitySettings::current().environmentSize;
    if (size <= 0 || cameras_.empty()) return;
    const ReflectionProbe* probe = nullptr;
    for (const ReflectionProbe* candidate : ReflectionProbe::instances()) {
        if (&candidate->scene() == &scene && candidate->isActiveAndEnabled()) {
            probe = candidate;
            break;
        }
    }
    if (!probe) return;
    const Vector3 at = probe->transform().position();
    // A new size, scene or probe position starts over from the waiting frame. Positions are
    // compared exactly, so the probe has to stand still for all seven frames before the map is
    // complete.
    if (environment_.size() != size || capturedScene_ != &scene || capturedAt_ != at) {
        environmentReady_ = false;
        nextFace_ = -1;
        capturedScene_ = &scene;
        capturedAt_ = at;
    }
    if (!environment_.Ensure(size)) return;
    if (!environmentReady_) {
        // The first frame builds every shader it draws with; the views wait a frame.
        if (nextFace_ < 0) {
            ++nextFace_;
            return;
        }
        // One face a frame, so no frame (the first least of all) pays for all six; the
        // drawn sky stands in until the last.
        GLint previous = 0;
        // The cameras draw to whatever framebuffer the caller bound, so it is remembered here and
        // bound again after the face.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        capturing_ = true;
        capturePosition_ = at;
        // The faces' views are not mirrored as a camera's are.
        glFrontFace(GL_CCW);
        captureViewProj_ = environment_.BeginFace(nextFace_++, at);
        // Seen with the main camera's layers and background.
        const Camera* main = Camera::main();
        // The main camera counts only if it is active in this scene; otherwise the camera with the
        // lowest depth stands in. cameras_ is known to hold at least one by now.
        if (!main || &main->scene() != &scene || !main->isActiveAndEnabled())
            main = cameras_.front();
        DrawCamera(*main, size, size, flares, stats);
        glFrontFace(GL_CW);
        capturing_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glViewport(0, 0, viewportWidth_, viewportHeight_);
        if (nextFace_ < 6) return;
        environment_.Finish();
        environmentReady_ = true;
    }
    // Reached by a finished map only. It stays bound to its unit for all cameras of the frame, and
    // DrawCamera() adds kEnvironment to reflective items.
    useEnvironment_ = true;
    glActiveTexture(GL_TEXTURE0 + kEnvironmentUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, environment_.texture());
    glActiveTexture(GL_TEXTURE0);
}

// Queues halos and glass streaks for the view just drawn. It reads items_, so it has to follow the
// drawing loop of the same camera, and lamps culled from the view get no halo.
void SceneRenderer::DrawGlow(const Scene& scene, RenderStats& stats) {
    const QualityLevel& quality = QualitySettings::current();
    if (!quality.lampHalos && !quality.glassReflection) return;
    static const Name emissionColor("_EmissionColor"), glowColor("_GlowColor");
    glow_.Clear();
    if (quality.lampHalos) {
        for (const Item& item : items_) {
            if (!Opaque(item.queue) || !item.entry->mesh) continue;
            // A glow colour takes precedence; the emission colour counts only when the item was
            // drawn with emission on. A black colour is a lamp that is off and adds nothing.
            const auto* color = item.material->FindColor(glowColor);
            if (!color && (item.variant & kEmission))
                color = item.material->FindColor(emissionColor);
            if (!color) continue;
            const Vector3 rgb(color->value);
            if (rgb.x + rgb.y + rgb.z <= 0.0f) continue;
            // The cast holds because Gather() sets entry.mesh for a MeshRenderer alone.
            const auto& mesh = static_cast<const MeshRenderer*>(item.entry->renderer)->mesh();
            glow_.AddHalo(item.entry->model, mesh->bounds(), rgb, cameraPosition_);
        }
    }
    if (quality.glassReflection) {
        for (const GlassPane* pane : GlassPane::instances()) {
            if (&pane->scene() == &scene && pane->isActiveAndEnabled())
                glow_.AddGlass(*pane, cameraPosition_);
        }
    }
    glow_.Draw(device_, viewProj_, stats);
    // The draw set GL state behind the caches' back.
    ResetState();
}

// Draws the depth of moving casters as the directional light sees them, and returns false whenever
// no shadow would show. It first bounds the casters, then finds visible receivers under them,
// narrows those down with a shadow column for each caster, and only then touches the map. On
// success shadowMatrix_ and shadowRects_ are ready for the view's shaders and for
// DrawShadowedReceivers().
bool SceneRenderer::DrawShadowMap(RenderStats& stats) {
    const QualityLevel& quality = QualitySettings::current();
    const Vector3 forward = glm::normalize(directional_->transform().forward());
    // The up vector must not run along the light, or lookAt() has no sideways axis to build.
    const Vector3 up = std::fabs(forward.y) < 0.99f ? axis::kUp : axis::kRight;

    // The map covers only what moves and casts, seen from the light; what it falls on
    // decides how deep the map reaches.
    bool any = false;
    Bounds casters;
    for (Entry& entry : entries_) {
        // The entries are shared by all cameras, so marks left by the previous one are cleared
        // before any early exit.
        entry.shadowed = false;
        entry.candidate = false;
        entry.caster = false;
        if (!entry.moving || !entry.renderer->castShadows || entry.line) continue;
        for (const auto& material : entry.renderer->drawnMaterials()) {
            entry.caster = entry.caster || (material && Opaque(material->renderQueue()));
        }
        if (!entry.caster) continue;
        // A caster beyond the shadow distance does not widen the map, but it keeps its caster mark
        // and is still drawn if it falls inside the area the nearer ones span.
        if (DistanceTo(entry.bounds, cameraPosition_) > quality.shadowDistance) continue;
        if (!any)
            casters = entry.bounds;
        else
            casters.Encapsulate(entry.bounds);
        any = true;
    }
    if (!any) return false;
    // The view looks along -z from the middle of the casters, so depth from the light is minus z.
    // Casters reaching 1 unit either way give nearest = -1 and furthest = 1; a receiver whose
    // lowest z is -5 moves furthest to 5. A negative near value is fine for an orthographic
    // projection.
    const Matrix4 view = glm::lookAt(casters.center, casters.center + forward, up);
    const Bounds area = casters.Transformed(view);
    const float pad = 0.25f;
    const Vector3 lo = area.min() - Vector3(pad, pad, 0.0f),
                  hi = area.max() + Vector3(pad, pad, 0.0f);
    float nearest = -area.max().z, furthest = -area.min().z;
    bool candidates = false;
    // Receivers come from items_, so only what this camera sees can deepen the map. They move
    // furthest alone: what lies nearer the light than all casters cannot be shaded by them.
    for (const Item& item : items_) {
        Entry& entry = *item.entry;
        if (!Opaque(item.queue) || !entry.renderer->receiveShadows ||
            !item.material->shader().lit()) {
            continue;
        }
        const Bounds receiver = entry.bounds.Transformed(view);
        if (receiver.max().x < lo.x || receiver.min().x > hi.x || receiver.max().y < lo.y ||
            receiver.min().y > hi.y) {
            continue;
        }
        entry.candidate = true;
        entry.lightBounds = receiver;
        candidates = true;
        furthest = std::max(furthest, -receiver.min().z);
    }
    if (!candidates) return false;
    EnsureShadowTarget(quality.shadowMapSize);
    // Filtering reaches a texel or two past a caster's outline.
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(shadowSize_);
    columns_.clear();
    // ShadowColumn() looks for blocking receivers through the candidate marks, so all columns have
    // to be built before the next loop clears those marks.
    for (const Entry& entry : entries_) {
        if (!entry.caster) continue;
        const Bounds b = entry.bounds.Transformed(view);
        if (b.max().x < lo.x || b.min().x > hi.x || b.max().y < lo.y || b.min().y > hi.y) continue;
        columns_.push_back(ShadowColumn(entry, view, texel * 3.0f, furthest));
    }
    // Only what some column reaches takes the shadow: elsewhere the map says lit anyway.
    bool receives = false;
    for (Entry& entry : entries_) {
        if (!entry.candidate) continue;
        entry.candidate = false;
        const Bounds& b = entry.lightBounds;
        for (const Column& column : columns_) {
            // A receiver is passed over if it lies beside the column, begins beyond the depth
            // where the column ends, or ends before the top of the caster.
            if (b.max().x < column.lo.x || b.min().x > column.hi.x || b.max().y < column.lo.y ||
                b.min().y > column.hi.y || -b.max().z > column.reach || -b.min().z < -column.top) {
                continue;
            }
            entry.shadowed = true;
            receives = true;
            break;
        }
    }
    if (!receives) return false;
    // Keeps surfaces at either end from being clipped by rounding: a depth span of 10 gets 0.11 on
    // both sides, and a span of 0 still gets 0.01.
    const float margin = 0.01f * (furthest - nearest) + 0.01f;
    const Matrix4 projection =
        glm::ortho(lo.x, hi.x, lo.y, hi.y, nearest - margin, furthest + margin);
    const Matrix4 lightViewProj = projection * view;
    // Maps clip coordinates from -1..1 to the 0..1 range of texture coordinates and stored depth.
    // The scale applies first, so -1 becomes -0.5 and then 0, and 1 becomes 1.
    const Matrix4 bias =
        glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    shadowMatrix_ = bias * lightViewProj;

    const Program* program = device_.GetProgram(ShadowProgram(), 0);
    if (!program) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // The clear needs depth writing on. The direct GL calls in this pass each update their cached
    // value, so the camera's later Set calls still compare against the truth.
    glDepthMask(GL_TRUE);
    depthWrite_ = 1;
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides cast, so an open or thin mesh throws a shadow whichever side faces the light.
    glDisable(GL_CULL_FACE);
    cull_ = 0;
    glDisable(GL_BLEND);
    blendState_ = 0;
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep faces, so that a surface does not
    // shade itself through rounding.
    glPolygonOffset(1.5f, 4.0f);
    // Bound directly rather than through UseProgram(), which would send the camera's matrix where
    // the light's is needed.
    glUseProgram(program->id);
    program_ = program;
    glUniformMatrix4fv(program->viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const FrustumPlanes lightPlanes = geometry::CalculateFrustumPlanes(lightViewProj);
    for (const Entry& entry : entries_) {
        if (!entry.caster || !geometry::TestPlanesAABB(lightPlanes, entry.bounds)) continue;
        glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(entry.model));
        DrawGeometry(entry, stats);
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));

    // Where on the screen a shadow can fall; overlapping areas become one, so nothing is
    // drawn twice there.
    for (const Column& column : columns_) {
        if (column.rect.x1 > column.rect.x0 && column.rect.y1 > column.rect.y0)
            shadowRects_.push_back(column.rect);
    }
    // Each merge starts the search again, since the grown rectangle may now overlap one that was
    // already passed. Spans 0 to 10 and 5 to 15 become 0 to 15, which can then meet one starting
    // at 12. Each merge removes a rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < shadowRects_.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < shadowRects_.size(); ++j) {
                ScreenRect& a = shadowRects_[i];
                const ScreenRect& b = shadowRects_[j];
                if (!Overlap(a.x0, a.x1, b.x0, b.x1) || !Overlap(a.y0, a.y1, b.y0, b.y1)) continue;
                a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                     std::max(a.y1, b.y1)};
                shadowRects_.erase(shadowRects_.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }

    return true;
}

// Gives the depth by which light through the whole column has entered the box, or nothing if a
// corner ray misses it, since light could then slip past. The entry distance is the largest of
// several linear functions, so its greatest value over the column lies at a corner and four rays
// are enough.
std::optional<float> SceneRenderer::DepthThroughBox(const Entry& box, const Matrix4& lightView,
                                                    const Vector3& lo, const Vector3& hi,
                                                    float top) {
    // Light rays down the column's four edges, in the box's own space, against its faces.
    const Matrix4 toBox = glm::inverse(lightView * box.model);
    const Bounds local = box.renderer->localBounds();
    const Vector3 bmin = local.min(), bmax = local.max();
    // Left unnormalised on purpose: it is one light-space unit carried into box space, so the ray
    // parameters below are light-space distances even when the box is scaled.
    const Vector3 down = Vector3(toBox * Vector4(0.0f, 0.0f, -1.0f, 0.0f));
    float deepest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector3 from(toBox *
                           Vector4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, top, 1.0f));
        float enter = 0.0f, leave = std::numeric_limits<float>::max();
        for (int axis = 0; axis < 3; ++axis) {
            // A ray parallel to a pair of faces never crosses them: it either runs between them,
            // and the axis sets no limit, or misses the box. It also may not be divided by.
            if (std::fabs(down[axis]) < 1e-8f) {
                if (from[axis] < bmin[axis] || from[axis] > bmax[axis]) return std::nullopt;
                continue;
            }
            // Distances to the two faces of this axis. The ray is inside the box only between the
            // latest entry and the earliest exit over all three axes.
            float t0 = (bmin[axis] - from[axis]) / down[axis];
            float t1 = (bmax[axis] - from[axis]) / down[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter > leave) return std::nullopt;
        deepest = std::max(deepest, enter);
    }
    // Depth from the light (minus light-space z), as the shadow map's range counts it.
    return deepest - top;
}

SceneRenderer::Column SceneRenderer::ShadowColumn(const Entry& caster, const Matrix4& lightView,
                                                  float pad, float furthest) {
    // The column the caster shades: its outline seen from the light, from the caster down to
    // the back of the nearest receiver that spans the whole outline and reaches below it (the
    // playfield under the ball), which no light through the column gets past.
    const Bounds area = caster.bounds.Transformed(lightView);
    // The pad widens the outline for the reach of shadow filtering. It also raises hi.z, while the
    // far end is set by furthest instead of lo.z.
    const Vector3 lo = area.min() - Vector3(pad, pad, 0.0f), hi = area.max() + Vector3(pad);
    for (const Entry& entry : entries_) {
        if (!entry.candidate || !entry.box || &entry == &caster) continue;
        const Bounds& b = entry.lightBounds;
        if (b.min().x > lo.x || b.max().x < hi.x || b.min().y > lo.y || b.max().y < hi.y) continue;
        // A box that does not reach below the caster cannot end its shadow.
        if (b.min().z >= area.min().z) continue;
        if (const auto reach = DepthThroughBox(entry, lightView, lo, hi, area.max().z))
            furthest = std::min(furthest, *reach + pad);
    }
    const Matrix4 toWorld = glm::inverse(lightView);
    // The bits of i choose the side on each axis: i = 5 takes hi.x, lo.y and hi.z. Project()
    // depends on this numbering to find the edges.
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                             (i & 4) ? hi.z : -furthest);
        corners[i] = Vector3(toWorld * Vector4(corner, 1.0f));
    }
    return {lo, hi, area.max().z + pad, furthest, Project(corners)};
}

// Bounds the screen area of a box given by eight corners, in viewport pixels. Corners behind the
// camera cannot be divided by w, so they are replaced by the points where their edges cross a
// plane just in front of it. A box wholly behind the camera gives an empty rectangle.
SceneRenderer::ScreenRect SceneRenderer::Project(const Vector3 (&corners)[8]) const {
    constexpr float kNear = 1e-3f;
    Vector4 clip[8];
    for (int i = 0; i < 8; ++i) clip[i] = viewProj_ * Vector4(corners[i], 1.0f);
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    const auto add = [&](const Vector4& c) {
        const float x = c.x / c.w, y = c.y / c.w;
        x0 = any ? std::min(x0, x) : x;
        x1 = any ? std::max(x1, x) : x;
        y0 = any ? std::min(y0, y) : y;
        y1 = any ? std::max(y1, y) : y;
        any = true;
    };
    for (int i = 0; i < 8; ++i) {
        if (clip[i].w > kNear) add(clip[i]);
        // Edges that cross the plane just in front of the camera end there.
        for (int bit : {1, 2, 4}) {
            // Corners joined by an edge differ in one bit. Skipping j < i visits each of the
            // twelve edges once, and an edge with both ends on the same side has no crossing to
            // add.
            const int j = i ^ bit;
            if (j < i || (clip[i].w > kNear) == (clip[j].w > kNear)) continue;
            const float t = (kNear - clip[i].w) / (clip[j].w - clip[i].w);
            add(clip[i] + (clip[j] - clip[i]) * t);
        }
    }
    if (!any) return {};
    // Rounds outwards with a pixel to spare: at a size of 1000, ndc 0 gives 499 as a lower edge
    // and 501 as an upper one. The clamp comes before the conversion to int because a point close
    // to the camera plane can project to a huge value.
    const auto pixel = [](float ndc, int size, bool up) {
        const float p = (std::clamp(ndc, -2.0f, 2.0f) * 0.5f + 0.5f) * static_cast<float>(size);
        const float edge = up ? std::ceil(p) + 1.0f : std::floor(p) - 1.0f;
        return static_cast<int>(std::clamp(edge, 0.0f, static_cast<float>(size)));
    };
    return {pixel(x0, viewportWidth_, false), pixel(y0, viewportHeight_, false),
            pixel(x1, viewportWidth_, true), pixel(y1, viewportHeight_, true)};
}

// Worked out at most once a camera for each entry; DrawCamera() clears screenKnown because the
// result hangs on viewProj_.
const SceneRenderer::ScreenRect& SceneRenderer::ScreenBounds(Entry& entry) {
    if (!entry.screenKnown) {
        const Vector3 lo = entry.bounds.min(), hi = entry.bounds.max();
        Vector3 corners[8];
        for (int i = 0; i < 8; ++i) {
            corners[i] =
                Vector3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        }
        entry.screen = Project(corners);
        entry.screenKnown = true;
    }
    return entry.screen;
}

// Large means more than an eighth of the viewport. At 1920 by 1080 the limit is 259200 pixels, so
// 600 by 500 counts as large.
bool SceneRenderer::LargeOnScreen(Entry& entry) {
    const ScreenRect& r = ScreenBounds(entry);
    const long area = static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
    return area * 8 > static_cast<long>(viewportWidth_) * viewportHeight_;
}

// Draws large receivers again, with shadows, inside each shadow rectangle. The repeat has the same
// geometry and so the same depth as the first draw, which the GL_LEQUAL test lets through; GL_LESS
// would reject it.
void SceneRenderer::DrawShadowedReceivers(RenderStats& stats) {
    if (!shadowsOn_ || shadowRects_.empty()) return;
    bool any = false;
    for (const Item& item : items_) any = any || item.shadowProgram;
    if (!any) return;
    glEnable(GL_SCISSOR_TEST);
    for (const ScreenRect& rect : shadowRects_) {
        glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        for (const Item& item : items_) {
            // Items are sorted by queue, so the first blended one ends the opaque run.
            if (!Opaque(item.queue)) break;
            if (!item.shadowProgram) continue;
            const ScreenRect& seen = ScreenBounds(*item.entry);
            if (!Overlap(seen.x0, seen.x1, rect.x0, rect.x1) ||
                !Overlap(seen.y0, seen.y1, rect.y0, rect.y1)) {
                continue;
            }
            Item again = item;
            again.program = item.shadowProgram;
            DrawItem(again, stats);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Creates the map on first use and allocates it again only when the size changes. Sizes under 64
// are raised to 64, so the divisions by shadowSize_ elsewhere never meet zero.
void SceneRenderer::EnsureShadowTarget(int size) {
    size = std::max(size, 64);
    if (shadowTexture_ && shadowSize_ == size) return;
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a look-up compare against the stored depth and return how lit the point is; with
    // linear filtering, the results of neighbouring texels can be blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth alone, so colour drawing and reading are both switched off for it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Binds a program and brings its shared uniforms up to date. Uniform values belong to the program
// object and survive a switch, so the shared ones are sent once an epoch. Material values are
// forgotten on a switch, as those last sent went to another program.
void SceneRenderer::UseProgram(const Program& program) {
    if (program_ != &program) {
        glUseProgram(program.id);
        program_ = &program;
        material_ = nullptr;
    }
    std::uint32_t& seen = programEpoch_[&program];
    if (seen == epoch_) return;
    seen = epoch_;
    // Values shared by every draw of this camera.
    if (program.viewProj >= 0) {
        glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    }
    if (program.cameraPos >= 0) glUniform3fv(program.cameraPos, 1, glm::value_ptr(cameraPosition_));
    if (program.time >= 0) glUniform1f(program.time, static_cast<float>(Time::time()));
    if (program.dirColor >= 0) {
        // Without a directional light the colour is black, which cancels the light, and the
        // direction is still a unit vector.
        Vector3 color(0.0f), direction(0.0f, -1.0f, 0.0f);
        if (directional_) {
            color = Vector3(directional_->color) * directional_->intensity;
            direction = glm::normalize(directional_->transform().forward());
        }
        glUniform3fv(program.dirColor, 1, glm::value_ptr(color));
        glUniform3fv(program.dirDirection, 1, glm::value_ptr(direction));
    }
    if (program.shadowMatrix >= 0 && shadowsOn_) {
        glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
        glUniform4f(program.shadowParams, shadowStrength_, 1.0f / static_cast<float>(shadowSize_),
                    softShadows_ ? 1.0f : 0.0f, 0.0005f);
    }
}

// Sends a material's properties and fixed state, unless the same material at the same revision is
// already in place. What a material lacks falls back to the global value for floats and colours,
// to white for textures, and to scale 1 with offset 0 for texture placement.
void SceneRenderer::ApplyMaterial(const Program& program, const Material& material) {
    if (material_ == &material && materialRevision_ == material.revision()) return;
    material_ = &material;
    materialRevision_ = material.revision();
    for (const PropertyUniform& property : program.properties) {
        switch (property.kind) {
            case PropertyUniform::Kind::Float: {
                const auto* found = material.FindFloat(property.name);
                glUniform1f(property.location,
                            found ? found->value : Shader::GetGlobalFloat(property.name));
                break;
            }
            case PropertyUniform::Kind::Color: {
                const auto* found = material.FindColor(property.name);
                const Color c = found ? found->value : Shader::GetGlobalColor(property.name);
                glUniform4fv(property.location, 1, glm::value_ptr(c));
                break;
            }
            case PropertyUniform::Kind::Texture: {
                const auto* found = material.FindTexture(property.name);
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(property.unit));
                glBindTexture(GL_TEXTURE_2D,
                              device_.TextureId(found ? found->texture.get() : nullptr));
                break;
            }
            case PropertyUniform::Kind::TextureST: {
                const auto* found = material.FindTexture(property.name);
                const Vector2 scale = found ? found->scale : Vector2(1.0f);
                const Vector2 offset = found ? found->offset : Vector2(0.0f);
                glUniform4f(property.location, scale.x, scale.y, offset.x, offset.y);
                break;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
    const BlendFactor src = material.srcBlend(), dst = material.dstBlend();
    // One and Zero together just overwrite the target, so blending is switched off for that pair.
    SetBlend(!(src == BlendFactor::One && dst == BlendFactor::Zero),
             ToGlBlend(static_cast<int>(src)), ToGlBlend(static_cast<int>(dst)));
    SetDepthWrite(material.zWrite());
}

// Draws one item with the lights already chosen for its entry, so ChooseLights() has to have run
// in this view. The program must not be null.
void SceneRenderer::DrawItem(const Item& item, RenderStats& stats) {
    const Program& program = *item.program;
    const Entry& entry = *item.entry;
    UseProgram(program);
    ApplyMaterial(program, *item.material);
    // A ribbon turns to the camera with no fixed front, so culling is off for it whatever the
    // material says.
    SetCull(entry.line ? 0 : item.material->cullMode());
    if (program.model >= 0)
        glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(entry.model));
    if (program.normalMatrix >= 0) {
        // The inverse transpose keeps normals at right angles to a surface under uneven scale:
        // stretching x by 2 halves a normal's x.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(entry.model)));
        glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    if (program.pointCount >= 0) {
        // Each light's range travels in the fourth component beside its position. Only the first
        // lightCount slots are filled, and only those are sent.
        float positions[kMaxPointLights * 4];
        float colors[kMaxPointLights * 4];
        for (int i = 0; i < entry.lightCount; ++i) {
            const PointLight& light = pointLights_[entry.lights[static_cast<std::size_t>(i)]];
            positions[i * 4 + 0] = light.position.x;
            positions[i * 4 + 1] = light.position.y;
            positions[i * 4 + 2] = light.position.z;
            positions[i * 4 + 3] = light.range;
            colors[i * 4 + 0] = light.color.x;
            colors[i * 4 + 1] = light.color.y;
            colors[i * 4 + 2] = light.color.z;
            colors[i * 4 + 3] = 1.0f;
        }
        glUniform1i(program.pointCount, entry.lightCount);
        if (entry.lightCount > 0) {
            glUniform4fv(program.pointPos, entry.lightCount, positions);
            glUniform4fv(program.pointColor, entry.lightCount, colors);
        }
    }
    DrawGeometry(entry, stats);
}

// Shared by the shadow pass and normal items; the caller has set the program and its uniforms. A
// strip of 8 vertices counts as 6 triangles.
void SceneRenderer::DrawGeometry(const Entry& entry, RenderStats& stats) {
    if (entry.mesh) {
        glBindVertexArray(entry.mesh->vao);
        glDrawElements(GL_TRIANGLES, entry.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        stats.triangles += entry.mesh->indexCount / 3;
    } else {
        glBindVertexArray(device_.lineVao());
        glDrawArrays(GL_TRIANGLE_STRIP, entry.firstVertex, entry.vertexCount);
        stats.triangles += std::max(entry.vertexCount - 2, 0);
    }
    ++stats.drawCalls;
}

void SceneRenderer::SetBlend(bool enabled, GLenum src, GLenum dst) {
    const int wanted = enabled ? 1 : 0;
    if (blendState_ != wanted) {
        if (enabled)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blendState_ = wanted;
    }
    // Factors are compared only while blending is on, as GL ignores them otherwise. The cached
    // pair survives a spell with blending off.
    if (enabled && (src != blendSrc_ || dst != blendDst_)) {
        glBlendFunc(src, dst);
        blendSrc_ = src;
        blendDst_ = dst;
    }
}

void SceneRenderer::SetDepthWrite(bool write) {
    if (depthWrite_ == (write ? 1 : 0)) return;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    depthWrite_ = write ? 1 : 0;
}

// Mode 0 shows both sides, 1 hides front faces, and any other value hides back faces.
void SceneRenderer::SetCull(int mode) {
    if (cull_ == mode) return;
    cull_ = mode;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
}

// Draws queued 2D commands in order over the bound framebuffer, uploading all vertices once and
// then setting clip, blend and texture for each command. Depth testing and the scissor are
// restored at the end; blending, culling and depth writing go through the caches.
void SceneRenderer::DrawPainter(const Painter& painter, RenderStats& stats) {
    if (painter.commands().empty()) return;
    const Program* program = device_.GetProgram(PainterProgram(), 0);
    if (!program) return;
    glUseProgram(program->id);
    program_ = program;
    material_ = nullptr;
    glUniform2f(program->screen, static_cast<float>(painter.width()),
                static_cast<float>(painter.height()));
    glBindVertexArray(device_.painterVao());
    glBindBuffer(GL_ARRAY_BUFFER, device_.painterVbo());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(painter.vertices().size() * sizeof(Painter::Vertex)),
                 painter.vertices().data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    SetCull(0);
    SetDepthWrite(false);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    for (const Painter::Command& command : painter.commands()) {
        const Rect& clip = command.clip;
        const auto x0 = static_cast<GLint>(std::floor(clip.xMin()));
        const auto y0 = static_cast<GLint>(std::floor(clip.yMin()));
        const auto x1 = static_cast<GLint>(std::ceil(clip.xMax()));
        const auto y1 = static_cast<GLint>(std::ceil(clip.yMax()));
        // The clip is rounded outwards, so 10.2 to 20.5 becomes 10 to 21, a width of 11. An
        // inverted clip is held at 0, because glScissor raises an error for negative sizes.
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        SetBlend(true, GL_SRC_ALPHA,
                 command.blend == PaintBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, device_.TextureId(command.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.firstVertex),
                     static_cast<GLsizei>(command.vertexCount));
        ++stats.drawCalls;
        ++stats.overlayDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace platform::gl

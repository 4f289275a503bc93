#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class CameraClearFlags { SolidColor, Depth, Nothing };
enum class RenderingPath {
    UsePlayerSettings,
    VertexLit,
    Forward,
    DeferredLighting,
    DeferredShading
};

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::string_view kTypeName = "camera clear flags";
    static const std::vector<std::pair<std::string_view, CameraClearFlags>>& Get();
};
template <>
struct EnumNames<RenderingPath> {
    static constexpr std::string_view kTypeName = "rendering path";
    static const std::vector<std::pair<std::string_view, RenderingPath>>& Get();
};

// A perspective view of the scene from its object's transform: it looks along its +z with
// +x to the right and +y up. Screen points are pixels from the lower-left corner of the
// screen (Screen::width() x Screen::height()); viewport points run 0..1 over the same area.
// Cameras draw in increasing `depth`; each clears first as `clearFlags` says.
class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";
    static void Reflect(TypeBuilder<Camera>& t);

    Camera();
    ~Camera() override;

    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
    float depth = 0.0f;
    // Bit i set: renderers on layer i are drawn.
    int cullingMask = -1;
    RenderingPath renderingPath = RenderingPath::UsePlayerSettings;

    // The first enabled camera on an active object tagged "MainCamera" in the current
    // application's scene, in the order the cameras were made; nullptr when there is none.
    static Camera* main();
    // The enabled cameras on active objects of the current application's scene.
    static std::vector<Camera*> allCameras();
    // Every camera that exists, in the order they were made (for the renderer).
    static const std::vector<Camera*>& instances();

    // Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // The path it really draws with: deferred requests (and "use player settings") fall back
    // to Forward.
    RenderingPath actualRenderingPath() const;
    static std::string_view RenderingPathName(RenderingPath path);

    // World to GL eye space (the camera's +z becomes GL's -z).
    Matrix4 worldToCameraMatrix() const;
    // GL clip space from GL eye space.
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A ray from the near plane through the pixel.
    Ray ScreenPointToRay(const Vector2& pixel) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;
    // x, y in pixels; z the distance in front of the camera along its forward axis (negative
    // behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The inverse: z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    FrustumPlanes frustumPlanes() const;
    // The box is inside or crosses the view volume.
    bool SeesBounds(const Bounds& bounds) const;
    bool DrawsLayer(int layer) const { return ((cullingMask >> (layer & 31)) & 1) != 0; }
};

}  // namespace platform

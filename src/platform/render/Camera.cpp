/*
 * Keeps a list of the live cameras and converts between world, viewport and pixel space.
 * Construction and destruction maintain the list, and the lookups filter it by enabled state and
 * current scene. Cameras look along their own +z; the view matrix flips that axis for GL, while
 * the point and ray conversions work straight from the field of view and aspect. The pixel
 * versions only scale by the screen size and leave the rest to the viewport versions.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Application.h"
#include "platform/core/Screen.h"

namespace platform {
namespace {

// A function-local static is built on first use, so it is ready even for a camera constructed
// during static initialisation.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

bool InCurrentScene(const Camera& camera) {
    Application* app = Application::Current();
    // With no application running, cameras of any scene pass.
    return !app || &camera.scene() == &app->scene();
}

}  // namespace

const std::vector<std::pair<std::string_view, CameraClearFlags>>&
EnumNames<CameraClearFlags>::Get() {
    static const std::vector<std::pair<std::string_view, CameraClearFlags>> names{
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth},
        {"Nothing", CameraClearFlags::Nothing}};
    return names;
}

const std::vector<std::pair<std::string_view, RenderingPath>>& EnumNames<RenderingPath>::Get() {
    static const std::vector<std::pair<std::string_view, RenderingPath>> names{
        {"UsePlayerSettings", RenderingPath::UsePlayerSettings},
        {"VertexLit", RenderingPath::VertexLit},
        {"Forward", RenderingPath::Forward},
        {"DeferredLighting", RenderingPath::DeferredLighting},
        {"DeferredShading", RenderingPath::DeferredShading}};
    return names;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("renderingPath", &Camera::renderingPath);
}

Camera::Camera() {
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& cameras = Registry();
    // std::remove keeps the order of the rest, and main() depends on that order.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// The earliest constructed match wins and `depth` plays no part. Callers must expect null when no
// enabled camera with the tag is in the current scene.
Camera* Camera::main() {
    for (Camera* camera : Registry()) {
        if (camera->isActiveAndEnabled() && camera->object().CompareTag("MainCamera") &&
            InCurrentScene(*camera)) {
            return camera;
        }
    }
    return nullptr;
}

// Returns a separate list in construction order, not sorted by `depth`.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> found;
    for (Camera* camera : Registry()) {
        if (camera->isActiveAndEnabled() && InCurrentScene(*camera)) found.push_back(camera);
    }
    return found;
}

// This is the live list, with disabled cameras and other scenes included. Creating or destroying a
// camera while looping over it invalidates the iterators.
const std::vector<Camera*>& Camera::instances() {
    return Registry();
}

float Camera::aspect() const {
    return Screen::height() > 0
               ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
               : 1.0f;
}
int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

RenderingPath Camera::actualRenderingPath() const {
    // The deferred paths and UsePlayerSettings all end up as Forward.
    return renderingPath == RenderingPath::VertexLit ? RenderingPath::VertexLit
                                                     : RenderingPath::Forward;
}

std::string_view Camera::RenderingPathName(RenderingPath path) {
    for (const auto& [name, value] : EnumNames<RenderingPath>::Get()) {
        if (value == path) return name;
    }
    // Reached only for a value that is not in the name table.
    return "Forward";
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Quaternion rotation = transform().rotation();
    const Vector3 position = transform().position();
    // Built from position and rotation alone, so the object's scale does not distort the view.
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    // GL's eye space looks along -z; the engine's cameras look along +z.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    // At 180 degrees the tangent of the half angle has no finite value, so the angle is held below
    // that.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad;
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, as the projection divides by their difference.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(fov, aspect(), nearPlane, farPlane);
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    const float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f);
    // Maps 0..1 to -1..1 and scales it to the view's size at depth 1. With a 90 degree field of
    // view and aspect 2, viewport (1, 0.5) gives (2, 0, 1).
    const Vector3 local((viewport.x * 2.0f - 1.0f) * tanHalf * aspect(),
                        (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    const Quaternion rotation = transform().rotation();
    Ray ray;
    ray.direction = glm::normalize(rotation * local);
    // `local` still has z = 1 here, so this scaling puts the origin on the near plane; the unit
    // direction would fall short of it off-centre.
    ray.origin = transform().position() + rotation * (local * nearClipPlane);
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
    // The floor of 1 avoids dividing by zero while the screen has no size.
    return ViewportPointToRay({pixel.x / static_cast<float>(std::max(pixelWidth(), 1)),
                               pixel.y / static_cast<float>(std::max(pixelHeight(), 1))});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f);
    // A point in the camera's own plane has no projection, so it is reported as the centre at
    // depth 0.
    if (std::fabs(local.z) < 1e-12f) return {0.5f, 0.5f, 0.0f};
    const float x = local.x / (local.z * tanHalf * aspect());
    const float y = local.y / (local.z * tanHalf);
    // z is the depth along the view axis, not the straight distance. It is negative behind the
    // camera, where x and y come out mirrored, so callers should check its sign.
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f);
    // Reverses WorldToViewportPoint by scaling with the depth: at 90 degrees and aspect 2, (1,
    // 0.5, 10) becomes (20, 0, 10) in camera axes.
    const Vector3 local((viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z,
                        (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(std::max(pixelWidth(), 1)),
                                 screen.y / static_cast<float>(std::max(pixelHeight(), 1)),
                                 screen.z});
}

FrustumPlanes Camera::frustumPlanes() const {
    return geometry::CalculateFrustumPlanes(viewProjectionMatrix());
}

bool Camera::SeesBounds(const Bounds& bounds) const {
    // The planes are worked out anew on each call; to test many boxes, take frustumPlanes() once
    // and pass it to TestPlanesAABB.
    return geometry::TestPlanesAABB(frustumPlanes(), bounds);
}

}  // namespace platform

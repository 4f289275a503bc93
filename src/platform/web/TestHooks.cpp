// What the page's scripts may ask the running game (browser tests): where a scene object is
// and where it appears on the screen.

#include <emscripten.h>

#include <algorithm>
#include <iterator>

#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

// The object at scene path `path`: its world position; seen through the main camera, its
// viewport position (0..1 from the lower-left corner) and its distance in front of the camera;
// its world rotation (quaternion w, x, y, z). Ten floats that stay valid until the next call;
// null when there is no such object or no camera.
extern "C" EMSCRIPTEN_KEEPALIVE const float* tb_web_object_point(const char* path) {
    static float point[10];
    platform::Application* app = platform::Application::Current();
    const platform::Camera* camera = platform::Camera::main();
    if (!app || !camera || !path) return nullptr;
    const platform::SceneObject* found = app->scene().Find(path);
    if (!found) return nullptr;
    const platform::Vector3 world = found->transform().position();
    const platform::Vector3 seen = camera->WorldToViewportPoint(world);
    const platform::Quaternion turn = found->transform().rotation();
    const float values[10] = {world.x, world.y, world.z, seen.x, seen.y,
                              seen.z,  turn.w,  turn.x,  turn.y, turn.z};
    std::copy(std::begin(values), std::end(values), point);
    return point;
}

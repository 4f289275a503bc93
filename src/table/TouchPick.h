#pragma once

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace game {

// Whether a finger at `touch` lands on `target`, seen through the main camera.
inline bool TouchLandsOn(const platform::Touch& touch, const platform::SceneObject& target) {
    const platform::Camera* camera = platform::Camera::main();
    platform::RaycastHit hit;
    return camera && platform::Physics::Raycast(camera->ScreenPointToRay(touch.position), hit) &&
           hit.object() == &target;
}

}  // namespace game

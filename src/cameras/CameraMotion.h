#pragma once

#include <string>
#include <string_view>

#include "cameras/MultitouchHandler.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace game::camera {

// What the camera controllers' input, zoom and following have in common.

inline constexpr std::string_view kInvalidOrbitInput =
    "Invalid orbit input. Please insert a valid value such as Fire1";

// The named axis into `value`, raw or smoothed. The player can type any axis name: one the
// engine does not know leaves `value` as it was and logs `invalid` (information level).
void ReadAxisRaw(const std::string& axis, float& value, std::string_view invalid);
void ReadAxis(const std::string& axis, float& value, std::string_view invalid);

// Two fingers: a pinch zooms (spreading them comes closer), a twist turns.
void ReadTouch(MultitouchHandler& touch, float& zoomInput, float& turnInput);

// The zoom goal moves by `change` and stays within [lowest, highest]; `distance` follows it
// at `rate` per second.
void ZoomToward(float& distance, float& goal, float change, float lowest, float highest,
                float rate);

// To `goal`, smooth-damped with `velocity` over `smoothTime` when `smooth`, else at once.
void FollowTo(platform::Transform& self, const platform::Vector3& goal, bool smooth,
              platform::Vector3& velocity, float smoothTime);

}  // namespace game::camera

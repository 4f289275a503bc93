/*
 * Input and motion steps shared by the camera controllers. Nothing is remembered here: zoom goal,
 * distance and damping velocity belong to the caller, who must keep them from one frame to the
 * next.
 */
#include "cameras/CameraMotion.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace game::camera {

namespace {

void Take(std::optional<float> read, float& value, std::string_view invalid) {
    if (read) {
        value = *read;
    } else {
        platform::Log::Info(invalid);
    }
}

}  // namespace

void ReadAxisRaw(const std::string& axis, float& value, std::string_view invalid) {
    Take(platform::Input::TryGetAxisRaw(axis), value, invalid);
}

void ReadAxis(const std::string& axis, float& value, std::string_view invalid) {
    Take(platform::Input::TryGetAxis(axis), value, invalid);
}

void ReadTouch(MultitouchHandler& touch, float& zoomInput, float& turnInput) {
    touch.UpdateMultiTouchInput();
    // The sign turns a spreading pinch into a smaller distance.
    zoomInput = -touch.PinchInput();
    turnInput = touch.SpinInput();
}

void ZoomToward(float& distance, float& goal, float change, float lowest, float highest,
                float rate) {
    goal += change;
    // Clamped before the distance moves, so no overshoot is stored: goal 9, change 3 and highest
    // 10 give 10, and a following change of -1 acts at once.
    goal = platform::math::Clamp(goal, lowest, highest);
    distance = platform::math::Lerp(distance, goal, rate * platform::Time::deltaTime());
}

void FollowTo(platform::Transform& self, const platform::Vector3& goal, bool smooth,
              platform::Vector3& velocity, float smoothTime) {
    if (smooth) {
        self.SetPosition(platform::math::SmoothDamp(self.position(), goal, velocity, smoothTime,
                                                    platform::Time::deltaTime()));
    } else {
        // `velocity` is left as it was.
        self.SetPosition(goal);
    }
}

}  // namespace game::camera

#pragma once

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace game {

// Turns two fingers into a twist amount (degrees turned this frame, times pi/2) and a pinch
// amount (how much closer the fingers came, in pixels). A twist above its threshold
// suppresses the pinch of that frame.
class MultitouchHandler {
public:
    MultitouchHandler(float minimumPinchWeight, float minimumTurnAngle)
        : minPinch(minimumPinchWeight), minAngle(minimumTurnAngle) {}

    void RegisterSpins();
    void RegisterPinches();
    // Spins, then pinches.
    void UpdateMultiTouchInput();
    float PinchInput() const { return pinchInput; }
    float SpinInput() const { return spinInput; }

    // The direction of a - b in degrees, counter-clockwise from +x, in [0, 360).
    static float Angle(platform::Vector2 a, platform::Vector2 b);

private:
    void TakeTouches();

    platform::Vector2 touchOnePrev{0.0f};
    platform::Vector2 touchTwoPrev{0.0f};
    platform::Touch touchOne;
    platform::Touch touchTwo;
    float prevDeltaMagnitude = 0.0f;
    float currentDeltaMagnitude = 0.0f;
    float currentAngle = 0.0f;
    float prevAngle = 0.0f;
    float deltaAngle = 0.0f;
    float pinchInput = 0.0f;
    float spinInput = 0.0f;
    bool spinning = false;
    float minPinch = 0.0f;
    float minAngle = 0.0f;
};

}  // namespace game

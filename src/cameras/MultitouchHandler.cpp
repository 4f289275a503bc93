/*
 * Derives twist and pinch amounts from the first two touches. Spins must be registered before
 * pinches, because the pinch step reads the spinning flag set there. Any touch count other than
 * two zeroes both amounts.
 */
#include "cameras/MultitouchHandler.h"

#include <cmath>

namespace game {

namespace {
constexpr float kHalfPi = 1.5707964f;
}

// The angle to +x is unsigned, 0 to 180, so the sign of d.y picks the half: straight down measures
// 90 and becomes 270.
float MultitouchHandler::Angle(platform::Vector2 a, platform::Vector2 b) {
    const platform::Vector2 d = a - b;
    const float angle = platform::math::Angle(platform::Vector3(d, 0.0f), platform::axis::kRight);
    // Below the x axis the angle counts on past 180.
    return d.y < 0.0f ? 360.0f - angle : angle;
}

// Needs two touches, which both callers check. Earlier positions come from the deltas, so nothing
// is carried over between frames.
void MultitouchHandler::TakeTouches() {
    touchOne = platform::Input::GetTouch(0);
    touchTwo = platform::Input::GetTouch(1);
    touchOnePrev = touchOne.position - touchOne.deltaPosition;
    touchTwoPrev = touchTwo.position - touchTwo.deltaPosition;
}

void MultitouchHandler::RegisterSpins() {
    if (platform::Input::touchCount() != 2) {
        spinInput = 0.0f;
        return;
    }
    TakeTouches();
    currentAngle = Angle(touchOne.position, touchTwo.position);
    prevAngle = Angle(touchOnePrev, touchTwoPrev);
    // Takes the shorter way round: between 350 and 10 degrees the turn is 20, not 340.
    deltaAngle = platform::math::DeltaAngle(currentAngle, prevAngle);
    if (std::fabs(deltaAngle) > minAngle) {
        spinning = true;
        spinInput = deltaAngle * kHalfPi;
    } else {
        deltaAngle = 0.0f;
        spinInput = 0.0f;
        spinning = false;
    }
}

void MultitouchHandler::RegisterPinches() {
    if (platform::Input::touchCount() != 2 || spinning) {
        pinchInput = 0.0f;
        return;
    }
    TakeTouches();
    prevDeltaMagnitude = glm::length(touchOnePrev - touchTwoPrev);
    currentDeltaMagnitude = glm::length(touchOne.position - touchTwo.position);
    const float pinch = prevDeltaMagnitude - currentDeltaMagnitude;
    pinchInput = std::fabs(pinch) > minPinch ? pinch : 0.0f;
}

void MultitouchHandler::UpdateMultiTouchInput() {
    RegisterSpins();
    RegisterPinches();
}

}  // namespace game

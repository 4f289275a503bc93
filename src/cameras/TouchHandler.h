#pragma once

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace game {

// Remembers the last touch seen while exactly one finger was down: the strategy camera's
// one-finger pan.
class TouchHandler {
public:
    void UpdateTouchInput();
    const platform::Touch& TouchInput() const { return touch; }
    // The remembered touch's movement since the frame before, in pixels.
    platform::Vector2 DragInput() const { return touch.deltaPosition; }

private:
    platform::Touch touch;
};

}  // namespace game

#pragma once

#include "platform/core/WiredEvent.h"

namespace game {

// Raised by a panel anchor at every request it accepts.
class AnimationStartEvent : public platform::WiredEvent<> {};
// Raised by a panel anchor when a motion or a fade ends.
class AnimationCompleteEvent : public platform::WiredEvent<> {};

}  // namespace game

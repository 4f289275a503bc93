#pragma once

#include "platform/core/WiredEvent.h"

namespace game {

// Raised once, one second after the table starts.
class PinballStartEvent : public platform::WiredEvent<> {};
// Raised as the last step of every new game.
class PinballNewGameEvent : public platform::WiredEvent<> {};
// Raised once per game at game over with (score, cows).
class PinballGameoverEvent : public platform::WiredEvent<int, int> {};

}  // namespace game

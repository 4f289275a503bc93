#pragma once

#include "platform/core/WiredEvent.h"

namespace game {

// Raised when name entry starts.
class ScoreRankingAddEvent : public platform::WiredEvent<> {};
// Raised after an entry was added, the rows rebuilt and the ranking saved.
class ScoreRankingCompleteEvent : public platform::WiredEvent<> {};

}  // namespace game

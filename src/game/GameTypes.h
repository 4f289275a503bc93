#pragma once

namespace game {

// Registers every game component type with the engine, so scene files can name them. Each
// type registers itself in its own file (TB_REGISTER_TYPE); false when two C++ types claim
// one name (the log names both).
bool RegisterGameTypes();

}  // namespace game

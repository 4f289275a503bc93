#pragma once

namespace game {

// Registers every game component type with the engine, so scene files can name them.
void RegisterGameTypes();

}  // namespace game

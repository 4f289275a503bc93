/*
 * Passes the result of the engine's startup type registration to the caller.
 */
#include "game/GameTypes.h"

#include "platform/core/TypeInfo.h"

namespace game {

bool RegisterGameTypes() {
    return platform::RegisterStartupTypes();
}

}  // namespace game

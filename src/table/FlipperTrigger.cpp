#include "table/FlipperTrigger.h"

namespace game {

void FlipperTrigger::Reflect(platform::TypeBuilder<FlipperTrigger>& t) {
    t.Field("animator", &FlipperTrigger::animator);
}

}  // namespace game

/*
 * Registers the type and exposes its animator reference, with no behaviour of its own.
 */
#include "table/FlipperTrigger.h"

namespace game {

TB_REGISTER_TYPE(FlipperTrigger);

void FlipperTrigger::Reflect(platform::TypeBuilder<FlipperTrigger>& t) {
    t.Field("animator", &FlipperTrigger::animator);
}

}  // namespace game

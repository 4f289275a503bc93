/*
 * Deactivates the owning object from Awake; nothing here switches it back on.
 */
#include "devices/ObjectDisabler.h"

namespace game {

TB_REGISTER_TYPE(ObjectDisabler);

void ObjectDisabler::Awake() {
    object().SetActive(false);
}

}  // namespace game

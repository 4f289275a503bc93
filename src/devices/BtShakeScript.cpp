/*
 * Shows or hides its own object on request, acting only when a table is linked and its GetTilt
 * returns true.
 */
#include "devices/BtShakeScript.h"

#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(BtShakeScript);

void BtShakeScript::Reflect(platform::TypeBuilder<BtShakeScript>& t) {
    t.Field("pinball", &BtShakeScript::pinball).Operation("Show", &BtShakeScript::Show);
}

void BtShakeScript::Show(bool value) {
    if (pinball && pinball->GetTilt()) object().SetActive(value);
}

}  // namespace game

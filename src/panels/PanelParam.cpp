/*
 * Registers the record type with its two text fields, key and value.
 */
#include "panels/PanelParam.h"

namespace game {

TB_REGISTER_TYPE(PanelParam);

void PanelParam::Reflect(platform::TypeBuilder<PanelParam>& t) {
    t.Field("key", &PanelParam::key).Field("value", &PanelParam::value);
}

}  // namespace game

/*
 * Exposes a parameter set's id and its parameter list by name to the type system.
 */
#include "panels/PanelStackParams.h"

namespace game {

TB_REGISTER_TYPE(PanelStackParams);

void PanelStackParams::Reflect(platform::TypeBuilder<PanelStackParams>& t) {
    t.Field<std::string>("_id", &PanelStackParams::_id)
        .Field<std::vector<PanelParam>>("paramList", &PanelStackParams::paramList);
}

}  // namespace game

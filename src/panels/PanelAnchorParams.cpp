/*
 * Registers the anchor parameter set with its identifier and its list of records.
 */
#include "panels/PanelAnchorParams.h"

namespace game {

TB_REGISTER_TYPE(PanelAnchorParams);

void PanelAnchorParams::Reflect(platform::TypeBuilder<PanelAnchorParams>& t) {
    // Both fields are inherited, so their member pointers have the base class's type; naming the
    // field types lets them convert to this class.
    t.Field<std::string>("_id", &PanelAnchorParams::_id)
        .Field<std::vector<PanelParam>>("paramList", &PanelAnchorParams::paramList);
}

}  // namespace game

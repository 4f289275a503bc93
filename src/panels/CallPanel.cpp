/*
 * Logs one element as text, testing for an empty list first because front() needs at least one
 * element to return.
 */
#include "panels/CallPanel.h"

#include "panels/PanelAnchorParams.h"
#include "platform/core/Log.h"

namespace game {

TB_REGISTER_TYPE(CallPanel);

void CallPanel::Reflect(platform::TypeBuilder<CallPanel>& t) {
    t.Operation("AnchorParams", &CallPanel::AnchorParams);
}

void CallPanel::AnchorParams(PanelAnchorParams* _params) {
    if (!_params || _params->paramList.empty()) return;
    platform::Log::Info(_params->paramList.front().ToString());
}

}  // namespace game

/*
 * Answers the "StackParams" message that PanelStack sends with a push, and logs the first record
 * of the set as "key:value", leaving the rest unread.
 */
#include "panels/InfoHelpPanel.h"

#include "panels/PanelStackParams.h"
#include "platform/core/Log.h"

namespace game {

TB_REGISTER_TYPE(InfoHelpPanel);

void InfoHelpPanel::Reflect(platform::TypeBuilder<InfoHelpPanel>& t) {
    t.Operation("StackParams", &InfoHelpPanel::StackParams);
}

void InfoHelpPanel::StackParams(PanelStackParams* _params) {
    if (!_params || _params->paramList.empty()) return;
    platform::Log::Info(_params->paramList.front().ToString());
}

}  // namespace game

/*
 * Looks up a parameter set on the panel by its identifier and hands both to the stack's push. An
 * unset panel finds no set, and the stack ignores the push.
 */
#include "panels/PanelAddToStackWithParams.h"

#include "panels/PanelStack.h"
#include "panels/PanelStackParams.h"

namespace game {

TB_REGISTER_TYPE(PanelAddToStackWithParams);

void PanelAddToStackWithParams::Reflect(platform::TypeBuilder<PanelAddToStackWithParams>& t) {
    t.Field("panelStackParamId", &PanelAddToStackWithParams::panelStackParamId)
        .Field("panelStack", &PanelAddToStackWithParams::panelStack)
        .Field("panelToAdd", &PanelAddToStackWithParams::panelToAdd)
        .Operation("AddToStack", &PanelAddToStackWithParams::AddToStack);
}

void PanelAddToStackWithParams::AddToStack() {
    if (!panelStack) return;
    // The lookup returns the first set of either kind with this identifier, and the cast turns an
    // anchor set into null. Identifiers therefore need to be unique across both kinds on one
    // panel.
    auto* set = dynamic_cast<PanelStackParams*>(
        PanelParams<PanelParam>::FindByParamId(panelToAdd.get(), panelStackParamId));
    panelStack->AddToStack(panelToAdd.get(), set);
}

}  // namespace game

/*
 * Passes animation calls on to an anchor, together with the parameter set found by identifier on
 * that anchor's own panel. When no anchor set is found, the anchor still plays, but without
 * parameters.
 */
#include "panels/PanelAnchorWithParams.h"

#include "panels/PanelAnchor.h"
#include "panels/PanelAnchorParams.h"

namespace game {

TB_REGISTER_TYPE(PanelAnchorWithParams);

void PanelAnchorWithParams::Reflect(platform::TypeBuilder<PanelAnchorWithParams>& t) {
    t.Field("panelAnchorParamId", &PanelAnchorWithParams::panelAnchorParamId)
        .Field("panelAnchor", &PanelAnchorWithParams::panelAnchor)
        .Operation("AnimateAnchorsToggle", &PanelAnchorWithParams::AnimateAnchorsToggle)
        .Operation("AnimateAnchors", &PanelAnchorWithParams::AnimateAnchors);
}

// Dereferences panelAnchor, so callers must check it first. A stack set that is the first match
// for the identifier gives null, because the lookup covers both kinds.
PanelAnchorParams* PanelAnchorWithParams::FindSet() const {
    return dynamic_cast<PanelAnchorParams*>(
        PanelParams<PanelParam>::FindByParamId(&panelAnchor->object(), panelAnchorParamId));
}

void PanelAnchorWithParams::AnimateAnchorsToggle() {
    if (panelAnchor) panelAnchor->AnimateAnchorsToggle(FindSet());
}

void PanelAnchorWithParams::AnimateAnchors(bool reverse) {
    if (panelAnchor) panelAnchor->AnimateAnchors(reverse, FindSet());
}

}  // namespace game

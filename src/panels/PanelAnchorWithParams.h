#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

class PanelAnchor;
class PanelAnchorParams;

// Lets a button play an anchor with one of the anchor's panel's own anchor parameter sets.
class PanelAnchorWithParams : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PanelAnchorWithParams";
    static void Reflect(platform::TypeBuilder<PanelAnchorWithParams>& t);

    std::string panelAnchorParamId;
    platform::Ref<PanelAnchor> panelAnchor;

    void AnimateAnchorsToggle();
    void AnimateAnchors(bool reverse);

private:
    PanelAnchorParams* FindSet() const;
};

}  // namespace game

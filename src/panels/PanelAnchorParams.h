#pragma once

#include <string_view>

#include "panels/PanelParam.h"
#include "panels/PanelParams.h"

namespace game {

// Parameters for a panel anchor's animation and for pop-ups.
class PanelAnchorParams : public PanelParams<PanelParam> {
public:
    static constexpr std::string_view kTypeName = "PanelAnchorParams";
    static void Reflect(platform::TypeBuilder<PanelAnchorParams>& t);
};

}  // namespace game

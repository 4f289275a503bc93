#pragma once

#include <string_view>

#include "panels/PanelParam.h"
#include "panels/PanelParams.h"

namespace game {

// Parameters handed to a panel when the panel stack pushes it.
class PanelStackParams : public PanelParams<PanelParam> {
public:
    static constexpr std::string_view kTypeName = "PanelStackParams";
    static void Reflect(platform::TypeBuilder<PanelStackParams>& t);
};

}  // namespace game

#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

class PanelAnchorParams;

// Diagnostic receiver: logs the first anchor parameter handed to its panel. A set without
// elements (or none) logs nothing.
class CallPanel : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CallPanel";
    static void Reflect(platform::TypeBuilder<CallPanel>& t);

    void AnchorParams(PanelAnchorParams* _params);
};

}  // namespace game

#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

class PanelStackParams;

// Diagnostic receiver: logs the first stack parameter handed to its panel by a push. A set
// without elements (or none) logs nothing, so it also serves as the quiet receiver of pushes
// made without parameters.
class InfoHelpPanel : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "InfoHelpPanel";
    static void Reflect(platform::TypeBuilder<InfoHelpPanel>& t);

    void StackParams(PanelStackParams* _params);
};

}  // namespace game

#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

class PanelStack;

// Lets a button push a panel with one of the panel's own stack parameter sets.
class PanelAddToStackWithParams : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PanelAddToStackWithParams";
    static void Reflect(platform::TypeBuilder<PanelAddToStackWithParams>& t);

    std::string panelStackParamId;
    platform::Ref<PanelStack> panelStack;
    platform::Ref<platform::SceneObject> panelToAdd;

    // Pushes `panelToAdd` with its set `panelStackParamId` (none when it has no such stack set).
    void AddToStack();
};

}  // namespace game

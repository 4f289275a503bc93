#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

class AndroidQuitScript;
class PanelStack;

// The back key (Escape) closes the top panel while more than the root is open. The quit
// script counts presses only while the root alone is open, so the table's quit rule holds
// there. While a text field takes typing, the key does neither.
class PanelBackKey : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PanelBackKey";
    static void Reflect(platform::TypeBuilder<PanelBackKey>& t);

    platform::Ref<PanelStack> panelStack;
    platform::Ref<AndroidQuitScript> quitScript;

    void Update() override;
    void LateUpdate() override;

private:
    bool AtRoot() const;
};

}  // namespace game

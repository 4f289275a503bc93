#pragma once

#include <string>
#include <string_view>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

class PanelAnchor;
class PanelAnchorParams;

// A small panel with a title and a message, opened and closed by toggling its first panel
// anchor. The texts travel in its "title_message" anchor set and reach the labels only when
// the anchor's motion ends. A pop-up without that set opens with its labels unchanged and a
// warning on the log.
class PopupPanel : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PopupPanel";
    static void Reflect(platform::TypeBuilder<PopupPanel>& t);

    platform::Ref<platform::Text> lblTitle;
    platform::Ref<platform::Text> lblMessage;
    bool isClone = false;

    void Awake() override;

    void OpenPopup(const std::string& title, const std::string& message);
    void OpenPopup();
    void ClosePopup();
    void OpenPopupWithNewInstance(const std::string& title, const std::string& message);
    void OpenPopupWithNewInstance();
    void ClosePopupInstance();
    void AnchorParams(PanelAnchorParams* _params);
    PanelAnchorParams* SetPopupParams(const std::string& title, const std::string& message);

private:
    PopupPanel* MakeCopy();
    platform::Routine OpenPopupDelayed(platform::Ref<PanelAnchor> anchor,
                                       platform::Ref<PanelAnchorParams> params, float delay);

    platform::Ref<PanelAnchor> panelAnchor;
};

}  // namespace game

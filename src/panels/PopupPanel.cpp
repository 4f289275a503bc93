/*
 * Opens and closes a pop-up by toggling its panel anchor, either on the object itself or on a
 * fresh copy of it. Texts are first written into the object's "title_message" parameter set, which
 * is handed to the anchor with the toggle; AnchorParams later moves them from a set into the
 * labels. The copying variants wait one frame's time before toggling, and mark the copy so that
 * ClosePopupInstance can destroy it.
 */
#include "panels/PopupPanel.h"

#include "panels/PanelAnchor.h"
#include "panels/PanelAnchorParams.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace game {

TB_REGISTER_TYPE(PopupPanel);

using platform::Overload;
using Texts = const std::string&;

void PopupPanel::Reflect(platform::TypeBuilder<PopupPanel>& t) {
    t.Field("lblTitle", &PopupPanel::lblTitle)
        .Field("lblMessage", &PopupPanel::lblMessage)
        .Field("isClone", &PopupPanel::isClone)
        .Operation("OpenPopup", Overload<Texts, Texts>(&PopupPanel::OpenPopup))
        .Operation("OpenPopup", Overload<>(&PopupPanel::OpenPopup))
        .Operation("ClosePopup", &PopupPanel::ClosePopup)
        .Operation("OpenPopupWithNewInstance",
                   Overload<Texts, Texts>(&PopupPanel::OpenPopupWithNewInstance))
        .Operation("OpenPopupWithNewInstance", Overload<>(&PopupPanel::OpenPopupWithNewInstance))
        .Operation("ClosePopupInstance", &PopupPanel::ClosePopupInstance)
        .Operation("AnchorParams", &PopupPanel::AnchorParams);
}

// Without a PanelAnchor on the object the reference stays null, and opening or closing in place
// does nothing.
void PopupPanel::Awake() {
    panelAnchor = GetComponent<PanelAnchor>();
}

void PopupPanel::OpenPopup(const std::string& title, const std::string& message) {
    PanelAnchorParams* set = SetPopupParams(title, message);
    if (panelAnchor) panelAnchor->AnimateAnchorsToggle(set);
}

void PopupPanel::OpenPopup() {
    if (panelAnchor) panelAnchor->AnimateAnchorsToggle();
}

// Closing is the same toggle as opening, so the caller must know that the pop-up is open.
void PopupPanel::ClosePopup() {
    OpenPopup();
}

// The copy is activated explicitly because the template it comes from may be inactive. Its isClone
// flag is what later allows ClosePopupInstance to destroy it.
PopupPanel* PopupPanel::MakeCopy() {
    platform::SceneObject& copy = scene().Instantiate(object(), object().parent());
    copy.SetActive(true);
    auto* popup = copy.GetComponent<PopupPanel>();
    if (popup) popup->isClone = true;
    return popup;
}

void PopupPanel::OpenPopupWithNewInstance(const std::string& title, const std::string& message) {
    PopupPanel* copy = MakeCopy();
    if (!copy) return;
    // The texts go into this object's own set, not the copy's; the copy's anchor receives that set
    // as an argument.
    PanelAnchorParams* set = SetPopupParams(title, message);
    StartRoutine(
        OpenPopupDelayed(copy->GetComponent<PanelAnchor>(), set, platform::Time::deltaTime()));
}

void PopupPanel::OpenPopupWithNewInstance() {
    PopupPanel* copy = MakeCopy();
    if (!copy) return;
    StartRoutine(
        OpenPopupDelayed(copy->GetComponent<PanelAnchor>(), nullptr, platform::Time::deltaTime()));
}

platform::Routine PopupPanel::OpenPopupDelayed(platform::Ref<PanelAnchor> anchor,
                                               platform::Ref<PanelAnchorParams> params,
                                               float delay) {
    // After the copy's own start-up reset.
    co_await platform::WaitSeconds{delay};
    // A copy without a PanelAnchor arrives here as a null reference and is left unopened.
    if (!anchor) co_return;
    // Null when the caller gave no texts or the set was not found: the anchor then moves without
    // parameters.
    if (params) {
        anchor->AnimateAnchorsToggle(params.get());
    } else {
        anchor->AnimateAnchorsToggle();
    }
}

// On the template itself this does nothing, so it can still be copied afterwards.
void PopupPanel::ClosePopupInstance() {
    if (isClone) scene().Destroy(object());
}

void PopupPanel::AnchorParams(PanelAnchorParams* _params) {
    if (!_params) return;
    const std::string title = PanelAnchorParams::FindParamWithKey(*_params, "title").value;
    const std::string message = PanelAnchorParams::FindParamWithKey(*_params, "message").value;
    if (lblTitle) lblTitle->SetText(title);
    if (lblMessage) lblMessage->SetText(message);
}

PanelAnchorParams* PopupPanel::SetPopupParams(const std::string& title,
                                              const std::string& message) {
    // The lookup returns the base type, so a set with this id but of another class counts as not
    // found.
    auto* set = dynamic_cast<PanelAnchorParams*>(
        PanelParams<PanelParam>::FindByParamId(&object(), "title_message"));
    if (!set) {
        platform::Log::Warning("PopupPanel - \"" + object().name() +
                               "\" has no anchor parameter set \"title_message\"");
        return nullptr;
    }
    // Each parameter is copied out, given its new value and set again under its key, which keeps
    // its other fields.
    PanelParam titleParam = PanelAnchorParams::FindParamWithKey(*set, "title");
    titleParam.value = title;
    set->SetParam(titleParam, "title");
    PanelParam messageParam = PanelAnchorParams::FindParamWithKey(*set, "message");
    messageParam.value = message;
    set->SetParam(messageParam, "message");
    return set;
}

}  // namespace game

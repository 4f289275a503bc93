/*
 * Keeps a boolean and the active state of its mark object in step. Clicks go through SetIsOn,
 * which notifies on a change, while Awake and LateUpdate only refresh the mark.
 */
#include "platform/ui/Toggle.h"

namespace platform {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Inherit<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn)
        .Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::ShowState() {
    SceneObject* mark = graphic.get();
    // The mark is optional, and SetActive is called only on a mismatch because this runs every
    // frame.
    if (mark && mark->activeSelf() != isOn) mark->SetActive(isOn);
}

void Toggle::Awake() {
    ShowState();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace platform

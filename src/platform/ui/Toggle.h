#pragma once

#include <string_view>

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"

namespace platform {

class ToggleEvent : public WiredEvent<bool> {};

// An on/off switch. A click flips it (when interactable). `graphic` (the checkmark object) is
// active exactly while the toggle is on; writing `isOn` directly is shown at LateUpdate
// without a notification.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Toggle";
    static void Reflect(TypeBuilder<Toggle>& t);

    bool isOn = false;
    Ref<SceneObject> graphic;
    ToggleEvent onValueChanged;

    // Raises onValueChanged(value) when the state changes; setting the state it has does not.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void LateUpdate() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowState();
};

}  // namespace platform

#pragma once

#include "platform/core/WiredEvent.h"
#include "platform/ui/PointerEvents.h"

namespace game {

// A camera settings panel's editing event: true from the pointer entering the panel to its
// leaving. The matching camera listens while it is enabled and ignores its own zoom and orbit
// input meanwhile, so that dragging a slider does not also turn the camera. One event for
// each panel type.
template <class Panel>
class PanelEditingEvent : public platform::IPointerEnterHandler,
                          public platform::IPointerExitHandler {
public:
    inline static platform::WiredEvent<bool> IsEditing;

    void OnPointerEnter(const platform::PointerEventData&) override { IsEditing.Invoke(true); }
    void OnPointerExit(const platform::PointerEventData&) override { IsEditing.Invoke(false); }
};

}  // namespace game

#pragma once

#include <string_view>

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"

namespace platform {

class ButtonClickedEvent : public WiredEvent<> {};

// Raises `onClick` when a pointer goes down and comes up over it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Button";
    static void Reflect(TypeBuilder<Button>& t);

    ButtonClickedEvent onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace platform

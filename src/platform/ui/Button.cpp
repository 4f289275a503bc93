/*
 * Turns pointer clicks into `onClick`, dropping those that arrive while it is not interactable.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Inherit<Selectable>().Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace platform

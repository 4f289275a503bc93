/*
 * Tracks hover and press from pointer callbacks and turns them into a tint each LateUpdate. The
 * callbacks only record state, so a colour change appears at the next LateUpdate, which also picks
 * up changes to `interactable` or to a fade group.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/FadeGroup.h"

namespace platform {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Operation("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return interactable && FadeGroup::AllowsInteraction(object());
}

Graphic* Selectable::tintedGraphic() const {
    if (Graphic* target = targetGraphic.get()) return target;
    // Asked every frame: the registry's type record finds it without a dynamic_cast.
    return static_cast<Graphic*>(object().GetComponent(TypeOf<Graphic>()));
}

void Selectable::ApplyTint() {
    Graphic* graphic = tintedGraphic();
    if (!graphic) return;
    // Tested first, so a widget locked during a press shows the disabled colour at once.
    if (!IsInteractable()) {
        graphic->SetTint(disabledColor);
    } else if (pressed_) {
        graphic->SetTint(pressedColor);
    } else if (hovered_ > 0) {
        graphic->SetTint(highlightedColor);
    } else {
        graphic->SetTint(normalColor);
    }
}

void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnDisable() {
    hovered_ = 0;
    pressed_ = false;
    // A white tint leaves the graphic's own colour unchanged while the widget is off.
    if (Graphic* graphic = tintedGraphic()) graphic->SetTint(Color(1.0f));
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++hovered_;
}

void Selectable::OnPointerExit(const PointerEventData&) {
    // An exit can arrive after OnDisable has zeroed the count; going to -1 would make the next
    // enter look like no hover.
    if (hovered_ > 0) --hovered_;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

}  // namespace platform

#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

// Base of the widgets that react to the pointer (Button, Toggle, Slider, InputField, Dropdown).
// It tints `targetGraphic` (or, when that is none, the first Graphic on its own object) with
// the colour of its state, every LateUpdate: disabled when not interactable, else pressed
// while a pointer that went down on it is held, else highlighted while a pointer is over it,
// else normal. Interactable means `interactable` and no enabled FadeGroup above with
// interactable false; a widget that is not interactable ignores the pointer.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    static constexpr std::string_view kTypeName = "Selectable";
    static void Reflect(TypeBuilder<Selectable>& t);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void SetInteractable(bool value) { interactable = value; }
    bool IsInteractable() const;
    bool isHovered() const { return hovered_ > 0; }
    bool isPressed() const { return pressed_; }
    Graphic* tintedGraphic() const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void ApplyTint();

private:
    // Pointers over the widget (the mouse and each touch count apart).
    int hovered_ = 0;
    bool pressed_ = false;
};

}  // namespace platform

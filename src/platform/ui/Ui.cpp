/*
 * Calls TypeOf for the UI component types, with Graphic ahead of Text and Selectable ahead of
 * Toggle and Slider.
 */
#include "platform/ui/Ui.h"

namespace platform {

void RegisterUiTypes() {
    TypeOf<Canvas>();
    TypeOf<RectTransform>();
    TypeOf<FadeGroup>();
    TypeOf<RectMask>();
    TypeOf<VerticalLayout>();
    TypeOf<Graphic>();
    TypeOf<Image>();
    TypeOf<Text>();
    TypeOf<Selectable>();
    TypeOf<Button>();
    TypeOf<Toggle>();
    TypeOf<Slider>();
    TypeOf<InputField>();
    TypeOf<Dropdown>();
}

}  // namespace platform

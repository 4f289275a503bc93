#pragma once

// The widget toolkit: canvases, layout rectangles, fade groups, graphics, widgets and the
// pointer event system.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

// Registers the UI component types, so scene files can name them.
void RegisterUiTypes();

}  // namespace platform

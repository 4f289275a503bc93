/*
 * Polls the slider each LateUpdate and rewrites the label only when the value has changed.
 */
#include "settings/SliderValueText.h"

#include <algorithm>
#include <cstdio>

namespace game {

TB_REGISTER_TYPE(SliderValueText);

void SliderValueText::Reflect(platform::TypeBuilder<SliderValueText>& t) {
    t.Field("slider", &SliderValueText::slider).Field("decimals", &SliderValueText::decimals);
}

void SliderValueText::Start() {
    label = GetComponent<platform::Text>();
}

void SliderValueText::LateUpdate() {
    if (!slider || !label) return;
    const float value = slider->value;
    // Without showing, a slider starting at 0 would match the initial shown and never get its
    // text.
    if (showing && value == shown) return;
    shown = value;
    showing = true;
    char text[32];
    // With decimals at 7, 2.5 prints as "2.5000".
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 4),
                  static_cast<double>(value));
    label->SetText(text);
}

}  // namespace game

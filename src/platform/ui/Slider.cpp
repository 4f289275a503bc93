/*
 * Converts pointer positions and script calls into a bounded value, then converts that value into
 * anchors. A press or drag becomes a fraction of an area, SetNormalizedValue maps the fraction
 * onto the range, and SetValue clamps, stores, places the visuals and notifies on a change. Awake
 * and LateUpdate take the silent route with the stored value, so edits to the range, direction or
 * value made elsewhere show up without an event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

const std::array<std::pair<std::string_view, SliderDirection>, 4>&
EnumNames<SliderDirection>::Get() {
    static constexpr std::array<std::pair<std::string_view, SliderDirection>, 4> kNames{{
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom},
    }};
    return kNames;
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Inherit<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Operation("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::ClampValue(float newValue) const {
    // std::clamp needs its low bound first, so the bounds are sorted here. With whole numbers and
    // a range of 0 to 10, 2.5 gives 3 and 14.2 gives 10.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    float clamped = std::clamp(newValue, lo, hi);
    if (wholeNumbers) clamped = std::round(clamped);
    return clamped;
}

void Slider::SetValue(float newValue) {
    const float before = value;
    SetValueWithoutNotify(newValue);
    // Compares what was stored, not what was asked for: requesting 12 on a slider already at its
    // maximum of 10 raises nothing.
    if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = ClampValue(newValue);
    PlaceVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so the slider shows at its start edge.
    if (minValue == maxValue) return 0.0f;
    return math::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float fraction) {
    // Bounds in descending order work too: from 10 to 0, a fraction of 0.25 gives 7.5.
    SetValue(math::Lerp(minValue, maxValue, fraction));
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

void Slider::PlaceVisuals() {
    const float at = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = Vector2(0.0f);
        fill->anchorMax = Vector2(1.0f);
        // Anchors grow rightward and upward, so the two opposite directions are mirrored.
        // RightToLeft at 0.25 fills from 0.75 to 1 and puts the handle at 0.75.
        if (reversed()) {
            fill->anchorMin[a] = 1.0f - at;
        } else {
            fill->anchorMax[a] = at;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = Vector2(0.0f);
        handle->anchorMax = Vector2(1.0f);
        const float place = reversed() ? 1.0f - at : at;
        handle->anchorMin[a] = place;
        handle->anchorMax[a] = place;
    }
}

void Slider::SetFromPointer(Vector2 position) {
    Rect area;
    if (const RectTransform* handle = handleRect.get()) {
        area = ui::ParentRectOf(handle->object());
    } else if (const RectTransform* fill = fillRect.get()) {
        area = ui::ParentRectOf(fill->object());
    } else {
        area = ui::RectOf(object());
    }
    const int a = axis();
    const float length = area.size()[a];
    // An area without extent would divide by zero below; the value is kept instead.
    if (length <= 0.0f) return;
    float fraction = math::Clamp01((position[a] - area.min()[a]) / length);
    // Undoes the mirroring of PlaceVisuals, so that the handle lands under the pointer.
    if (reversed()) fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

void Slider::Awake() {
    SetValueWithoutNotify(value);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    SetValueWithoutNotify(value);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

}  // namespace platform

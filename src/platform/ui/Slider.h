#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/WiredEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class SliderEvent : public WiredEvent<float> {};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::string_view kTypeName = "SliderDirection";
    static const std::array<std::pair<std::string_view, SliderDirection>, 4>& Get();
};

// A value in [minValue, maxValue] (either order), rounded when `wholeNumbers`.
//
// - The pointer sets the value where it goes down and wherever it is dragged, measured along
//   the drag area: the parent rectangle of `handleRect` (else of `fillRect`, else the slider's
//   own rectangle), from its start edge (the left edge for LeftToRight) to its end edge.
// - `fillRect` spans from the start edge to the value and `handleRect` sits at the value: both
//   have their anchors rewritten (across the direction they fill the parent).
// - SetValue raises onValueChanged(value) when the clamped, rounded value changes; setting the
//   value it has does not. Writing `value` directly is clamped and shown at LateUpdate without
//   a notification.
class Slider : public Selectable, public IDragHandler {
public:
    static constexpr std::string_view kTypeName = "Slider";
    static void Reflect(TypeBuilder<Slider>& t);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderEvent onValueChanged;

    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);
    // `newValue` clamped to the range and rounded when wholeNumbers.
    float ClampValue(float newValue) const;

    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    void PlaceVisuals();
    void SetFromPointer(Vector2 position);
    bool reversed() const;
    int axis() const;
};

}  // namespace platform

#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/FieldTraits.h"

namespace platform {

// Easing curves of the tweening facility. Enumerator names are the names scene data uses.
enum class EaseType {
    linear,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    // Overshoots and settles with a damped wobble.
    spring,
};

// The eased progress for t in [0, 1]; t is clamped, Ease(e, 0) == 0 and Ease(e, 1) == 1
// exactly. Back, elastic and spring leave [0, 1] in between.
float Ease(EaseType ease, float t);

// Every curve with its scene-data name, in enumerator order.
const std::array<std::pair<std::string_view, EaseType>, 32>& EaseTypes();
std::string_view EaseName(EaseType ease);

template <>
struct EnumNames<EaseType> {
    static constexpr std::string_view kTypeName = "EaseType";
    static const std::array<std::pair<std::string_view, EaseType>, 32>& Get() {
        return EaseTypes();
    }
};

}  // namespace platform

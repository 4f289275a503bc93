/*
 * Turns linear progress into eased progress and pairs each curve with its name. Ease is the entry
 * point: it settles NaN and both ends itself and hands Curve just the values strictly between 0
 * and 1, the range its formulas rely on. Curve picks a formula by enumerator and builds several of
 * them from the power and bounce helpers. Separately, one constant table links names to
 * enumerators, and EaseName searches it. No state changes here, so a result depends on the
 * arguments alone.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A negative base keeps its sign for odd n, which easeOutBack needs when it passes t - 1. An n of
// 0 gives 1.
float PowerIn(float t, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) result *= t;
    return result;
}

// Mirrors PowerIn in time and value, so the slow part moves to the end: t = 0.5 with n = 2 gives 1
// - 0.25 = 0.75.
float PowerOut(float t, int n) {
    return 1.0f - PowerIn(1.0f - t, n);
}

// The factor 2^(n - 1) brings the first half to 0.5 at the middle, where the second half takes
// over from the same value. With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1
// - 0.125 / 2 = 0.9375.
float PowerInOut(float t, int n) {
    if (t < 0.5f) return PowerIn(2.0f, n - 1) * PowerIn(t, n);
    return 1.0f - PowerIn(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas of equal steepness. As n1 is d1 squared, the first reaches 1 at t = 1 / d1; the
// others bottom out at 0.75, 0.9375 and 0.984375 and meet 1 at their edges, so changing one
// constant alone breaks the joins. For t = 0.5 the second shifts t to about -0.04545 and gives
// 0.015625 + 0.75 = 0.765625.
float BounceOut(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

constexpr float kBack = 1.70158f;
// The in-out form halves its result, so it needs a larger constant to overshoot by the same tenth
// or so.
constexpr float kBackInOut = kBack * 1.525f;
// Makes the sine repeat every 0.3 of t. The offset of 0.75 is a quarter period, so easeOutElastic
// starts from -1 + 1 = 0.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Needs t within [0, 1]: beyond it the circular curves can take the root of a negative number and
// spring can raise a negative base to a fractional power, both giving NaN.
float Curve(EaseType ease, float t) {
    switch (ease) {
        case EaseType::linear:
            return t;
        case EaseType::easeInQuad:
            return PowerIn(t, 2);
        case EaseType::easeOutQuad:
            return PowerOut(t, 2);
        case EaseType::easeInOutQuad:
            return PowerInOut(t, 2);
        case EaseType::easeInCubic:
            return PowerIn(t, 3);
        case EaseType::easeOutCubic:
            return PowerOut(t, 3);
        case EaseType::easeInOutCubic:
            return PowerInOut(t, 3);
        case EaseType::easeInQuart:
            return PowerIn(t, 4);
        case EaseType::easeOutQuart:
            return PowerOut(t, 4);
        case EaseType::easeInOutQuart:
            return PowerInOut(t, 4);
        case EaseType::easeInQuint:
            return PowerIn(t, 5);
        case EaseType::easeOutQuint:
            return PowerOut(t, 5);
        case EaseType::easeInOutQuint:
            return PowerInOut(t, 5);
        case EaseType::easeInSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case EaseType::easeOutSine:
            return std::sin(t * kPi / 2.0f);
        case EaseType::easeInOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case EaseType::easeInExpo:
            return std::exp2(10.0f * t - 10.0f);
        case EaseType::easeOutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case EaseType::easeInOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        case EaseType::easeInCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case EaseType::easeOutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case EaseType::easeInOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - PowerIn(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
        case EaseType::easeInBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case EaseType::easeOutBack:
            return 1.0f + (kBack + 1.0f) * PowerIn(t - 1.0f, 3) + kBack * PowerIn(t - 1.0f, 2);
        case EaseType::easeInOutBack:
            return t < 0.5f ? (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                            : (PowerIn(2.0f * t - 2.0f, 2) *
                                   ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
                               2.0f) /
                                  2.0f;
        case EaseType::easeInElastic:
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case EaseType::easeOutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        // At t = 0.5 the sine is -1 and the power 1, so both halves meet at 0.5.
        case EaseType::easeInOutElastic:
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                                  2.0f
                            : (std::exp2(-20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                                      2.0f +
                                  1.0f;
        case EaseType::easeInBounce:
            return 1.0f - BounceOut(1.0f - t);
        case EaseType::easeOutBounce:
            return BounceOut(t);
        case EaseType::easeInOutBounce:
            return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + BounceOut(2.0f * t - 1.0f)) / 2.0f;
        // The power of 1 - t damps the sine while the last factor falls from 2.2 to 1, so the
        // curve settles on 1.
        case EaseType::spring:
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                   (1.0f + 1.2f * (1.0f - t));
    }
    // Reached just for a value outside the enumerators, which then moves linearly.
    return t;
}

}  // namespace

float Ease(EaseType ease, float t) {
    // Written so that NaN lands on the start too.
    if (!(t > 0.0f)) return 0.0f;
    // The raw formulas can miss the ends: easeOutExpo at 1 would give 1 - 2^-10, leaving a
    // finished tween slightly short of its target.
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

// The size is fixed, so a new curve needs a row here and a new count in both this signature and
// the header. A missing row would be filled with an empty name paired with linear.
const std::array<std::pair<std::string_view, EaseType>, 32>& EaseTypes() {
    static constexpr std::array<std::pair<std::string_view, EaseType>, 32> kNames{{
        {"linear", EaseType::linear},
        {"easeInQuad", EaseType::easeInQuad},
        {"easeOutQuad", EaseType::easeOutQuad},
        {"easeInOutQuad", EaseType::easeInOutQuad},
        {"easeInCubic", EaseType::easeInCubic},
        {"easeOutCubic", EaseType::easeOutCubic},
        {"easeInOutCubic", EaseType::easeInOutCubic},
        {"easeInQuart", EaseType::easeInQuart},
        {"easeOutQuart", EaseType::easeOutQuart},
        {"easeInOutQuart", EaseType::easeInOutQuart},
        {"easeInQuint", EaseType::easeInQuint},
        {"easeOutQuint", EaseType::easeOutQuint},
        {"easeInOutQuint", EaseType::easeInOutQuint},
        {"easeInSine", EaseType::easeInSine},
        {"easeOutSine", EaseType::easeOutSine},
        {"easeInOutSine", EaseType::easeInOutSine},
        {"easeInExpo", EaseType::easeInExpo},
        {"easeOutExpo", EaseType::easeOutExpo},
        {"easeInOutExpo", EaseType::easeInOutExpo},
        {"easeInCirc", EaseType::easeInCirc},
        {"easeOutCirc", EaseType::easeOutCirc},
        {"easeInOutCirc", EaseType::easeInOutCirc},
        {"easeInBack", EaseType::easeInBack},
        {"easeOutBack", EaseType::easeOutBack},
        {"easeInOutBack", EaseType::easeInOutBack},
        {"easeInElastic", EaseType::easeInElastic},
        {"easeOutElastic", EaseType::easeOutElastic},
        {"easeInOutElastic", EaseType::easeInOutElastic},
        {"easeInBounce", EaseType::easeInBounce},
        {"easeOutBounce", EaseType::easeOutBounce},
        {"easeInOutBounce", EaseType::easeInOutBounce},
        {"spring", EaseType::spring},
    }};
    return kNames;
}

// Compares values instead of indexing, so it doesn't depend on row order. The view refers to a
// string literal and stays valid.
std::string_view EaseName(EaseType ease) {
    for (const auto& [name, value] : EaseTypes()) {
        if (value == ease) return name;
    }
    return "unknown";
}

}  // namespace platform

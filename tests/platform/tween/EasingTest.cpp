/*
 * Checks the easing curves as pure functions of a float, with no scene or clock involved. The
 * tests walk the table from EaseTypes(), so a curve added there is covered by the end point check
 * without further edits. Fixed values then pin individual formulas, a symmetry check ties each
 * family's three variants together, and the last test compares the name table with the enum. The
 * symmetry check depends on the order of the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/tween/Easing.h"

namespace platform {
namespace {

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousThere) {
    for (const auto& [name, ease] : EaseTypes()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Ease(ease, 0.0f), 0.0f);
        EXPECT_EQ(Ease(ease, 1.0f), 1.0f);
        // A formula with a wrong offset jumps at the ends even though they are pinned.
        EXPECT_NEAR(Ease(ease, 1e-5f), 0.0f, 0.01f);
        EXPECT_NEAR(Ease(ease, 1.0f - 1e-5f), 1.0f, 0.01f);
        // Out-of-range and NaN input is clamped onto the ends.
        EXPECT_EQ(Ease(ease, -0.5f), 0.0f);
        EXPECT_EQ(Ease(ease, 1.5f), 1.0f);
        EXPECT_EQ(Ease(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(EasingTest, KnownValuesInside) {
    struct Case {
        EaseType ease;
        float t;
        float expected;
    };
    // Values can be checked by hand: easeInOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
    // easeInBounce at 0.5 is 1 - 0.765625 = 0.234375, the mirror of the easeOutBounce entry.
    const Case cases[] = {
        {EaseType::linear, 0.3f, 0.3f},
        {EaseType::easeInQuad, 0.5f, 0.25f},
        {EaseType::easeOutQuad, 0.5f, 0.75f},
        {EaseType::easeInOutQuad, 0.25f, 0.125f},
        {EaseType::easeInCubic, 0.5f, 0.125f},
        {EaseType::easeInOutCubic, 0.25f, 0.0625f},
        {EaseType::easeInQuart, 0.5f, 0.0625f},
        {EaseType::easeOutQuint, 0.5f, 0.96875f},
        {EaseType::easeInSine, 0.5f, 0.29289322f},
        {EaseType::easeOutSine, 0.5f, 0.70710678f},
        {EaseType::easeInExpo, 0.5f, 0.03125f},
        {EaseType::easeInCirc, 0.5f, 0.13397460f},
        {EaseType::easeInBack, 0.5f, -0.0876975f},
        {EaseType::easeOutBounce, 0.5f, 0.765625f},
        {EaseType::easeOutBounce, 0.2f, 0.3025f},
        {EaseType::easeInBounce, 0.5f, 0.234375f},
        {EaseType::easeOutElastic, 0.1f, 1.25f},
        {EaseType::spring, 0.5f, 1.0510158f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Ease(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(EasingTest, InIsOutMirroredAndInOutPassesTheMiddle) {
    // Each family is listed as In, Out, InOut from easeInQuad to easeInOutBounce.
    const auto& all = EaseTypes();
    // Index 0 is skipped and the step is three, so inserting a single curve before spring would
    // shift every later family. The i + 2 bound keeps the InOut lookup inside the table.
    for (std::size_t i = 1; i + 2 < all.size() && all[i].second != EaseType::spring; i += 3) {
        const EaseType in = all[i].second;
        const EaseType out = all[i + 1].second;
        const EaseType inOut = all[i + 2].second;
        SCOPED_TRACE(std::string(all[i].first));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Ease(in, t), 1.0f - Ease(out, 1.0f - t), 1e-5f) << "t " << t;
            EXPECT_NEAR(Ease(inOut, t), 1.0f - Ease(inOut, 1.0f - t), 1e-5f) << "t " << t;
        }
        EXPECT_NEAR(Ease(inOut, 0.5f), 0.5f, 1e-6f);
    }
}

TEST(EasingTest, NamesAreUniqueAndCoverEveryCurve) {
    std::set<std::string_view> names;
    std::set<EaseType> values;
    for (const auto& [name, ease] : EnumNames<EaseType>::Get()) {
        names.insert(name);
        values.insert(ease);
        EXPECT_EQ(EaseName(ease), name);
    }
    EXPECT_EQ(names.size(), EaseTypes().size());
    // Taking spring + 1 as the number of curves relies on spring being the last enumerator and on
    // values running from 0 without gaps.
    EXPECT_EQ(values.size(), static_cast<std::size_t>(EaseType::spring) + 1);
}

}  // namespace
}  // namespace platform

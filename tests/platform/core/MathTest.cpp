/*
 * Checks interpolation, wrapping, angle and rotation helpers and the Random functions against
 * values worked out by hand or against bounds. The SmoothDamp helpers also take a velocity that
 * the call updates and the caller keeps for the next step. Random draws from one state shared by
 * its static functions, so its tests first call InitState, which makes the draws repeat from run
 * to run. Rotations are compared by the angle between them or by where they turn an axis, since
 * two different quaternions can mean the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "support/CaseName.h"

namespace platform {
namespace {

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    return glm::length(a - b) <= tolerance;
}

struct LerpCase {
    const char* name;
    float a, b, t, expected;
};

class LerpTest : public ::testing::TestWithParam<LerpCase> {};

TEST_P(LerpTest, ParameterIsClamped) {
    const LerpCase& c = GetParam();
    EXPECT_FLOAT_EQ(math::Lerp(c.a, c.b, c.t), c.expected);
    // All three components are equal, so y stands for the whole vector.
    const Vector3 v = math::Lerp(Vector3(c.a), Vector3(c.b), c.t);
    EXPECT_FLOAT_EQ(v.y, c.expected);
}

// DownwardBeyond clamps t from 7 to 1 and ends at -5; without the clamp it would be 5 + 7 * (-10)
// = -65.
INSTANTIATE_TEST_SUITE_P(
    Values, LerpTest,
    ::testing::Values(LerpCase{"Quarter", 0, 10, 0.25f, 2.5f}, LerpCase{"Start", 0, 10, 0, 0},
                      LerpCase{"End", 0, 10, 1, 10}, LerpCase{"BelowZero", 0, 10, -2, 0},
                      LerpCase{"AboveOne", 0, 10, 3, 10}, LerpCase{"DownwardHalf", 5, -5, 0.5f, 0},
                      LerpCase{"DownwardBeyond", 5, -5, 7, -5}),
    testsupport::CaseName{});

TEST(MathTest, UnclampedAndInverseLerp) {
    EXPECT_FLOAT_EQ(math::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(math::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(math::InverseLerp(2, 4, 9), 1.0f);
    // An empty range would divide by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(math::InverseLerp(2, 2, 9), 0.0f);
}

struct WrapCase {
    const char* name;
    float t, length, repeat, pingPong;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, RepeatAndPingPong) {
    const WrapCase& c = GetParam();
    EXPECT_NEAR(math::Repeat(c.t, c.length), c.repeat, 1e-5f);
    EXPECT_NEAR(math::PingPong(c.t, c.length), c.pingPong, 1e-5f);
}

// Repeat has a period of one length, PingPong of two, climbing to the length and coming back. For
// t = -0.5 and length 2, Repeat gives -0.5 + 2 = 1.5; PingPong is at 3.5 of its period of 4, on
// the way down, so 4 - 3.5 = 0.5. At t = 2 Repeat is back at 0 while PingPong is at its peak.
INSTANTIATE_TEST_SUITE_P(Values, WrapTest,
                         ::testing::Values(WrapCase{"Zero", 0, 2, 0, 0},
                                           WrapCase{"Inside", 0.5f, 2, 0.5f, 0.5f},
                                           WrapCase{"AtLength", 2, 2, 0, 2},
                                           WrapCase{"PastLength", 3, 2, 1, 1},
                                           WrapCase{"TwoLengths", 4, 2, 0, 0},
                                           WrapCase{"PastTwoLengths", 5.5f, 2, 1.5f, 1.5f},
                                           WrapCase{"Negative", -1, 2, 1, 1},
                                           WrapCase{"NegativeHalf", -0.5f, 2, 1.5f, 0.5f},
                                           WrapCase{"LengthThree", 7, 3, 1, 1}),
                         testsupport::CaseName{});

TEST(MathTest, RepeatStaysBelowItsLength) {
    // In float, 1 - 1e-8 rounds to 1, so adding the length to a tiny negative t would return the
    // length itself, which the range excludes. The same happens with 360 - 1e-6.
    for (const float t : {-1e-8f, -1e-6f, -360.0f * 3.0f - 1e-5f}) {
        EXPECT_LT(math::Repeat(t, 1.0f), 1.0f) << t;
        EXPECT_LT(math::Repeat(t, 360.0f), 360.0f) << t;
        EXPECT_GE(math::Repeat(t, 360.0f), 0.0f) << t;
    }
}

struct AngleCase {
    const char* name;
    float current, target, delta;
};

class DeltaAngleTest : public ::testing::TestWithParam<AngleCase> {};

// A half turn either way counts as +180, so -180 to 180 leaves out its lower end. From 720 to 45,
// the plain difference of -675 plus two turns is 45.
TEST_P(DeltaAngleTest, ShortestSignedDifference) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(math::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Values, DeltaAngleTest,
                         ::testing::Values(AngleCase{"Quarter", 0, 90, 90},
                                           AngleCase{"AcrossZeroUp", 350, 10, 20},
                                           AngleCase{"AcrossZeroDown", 10, 350, -20},
                                           AngleCase{"HalfTurn", 0, 180, 180},
                                           AngleCase{"NegativeHalfTurn", 0, -180, 180},
                                           AngleCase{"TwoTurnsOff", 720, 45, 45}),
                         testsupport::CaseName{});

TEST(MathTest, SmoothDampConvergesWithoutOvershootAndKeepsVelocity) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 300; ++i) {
        value = math::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f) << "step " << i;
        ASSERT_GE(value, previous) << "step " << i;
        if (i == 0) {
            EXPECT_GT(velocity, 0.0f);
        }
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // A kept velocity carries the motion on; a fresh one starts from rest.
    float moving = 20.0f;
    float resting = 0.0f;
    const float carried = math::SmoothDamp(5.0f, 10.0f, moving, 0.3f, 1.0f / 60.0f);
    const float fromRest = math::SmoothDamp(5.0f, 10.0f, resting, 0.3f, 1.0f / 60.0f);
    EXPECT_GT(carried, fromRest);

    // Approaching from above, with a speed limit.
    float down = 10.0f;
    float downVelocity = 0.0f;
    for (int i = 0; i < 60; ++i) {
        const float before = down;
        down = math::SmoothDamp(down, 0.0f, downVelocity, 0.1f, 1.0f / 60.0f, 30.0f);
        ASSERT_GE(down, 0.0f);
        // A limit of 30 per second allows 0.5 in a step of 1/60 s; the 1e-4 is for rounding.
        ASSERT_LE(before - down, 30.0f / 60.0f + 1e-4f);
    }
}

TEST(MathTest, SmoothDampVectorConvergesWithoutOvershoot) {
    const Vector3 target(3.0f, -4.0f, 0.0f);
    Vector3 value(0.0f);
    Vector3 velocity(0.0f);
    for (int i = 0; i < 300; ++i) {
        value = math::SmoothDamp(value, target, velocity, 0.2f, 1.0f / 60.0f);
        // The path starts at the origin, so target is also its direction: the product is -25 at
        // the start, rises to 0 at the target and would turn positive beyond it.
        ASSERT_LE(glm::dot(value - target, target), 1e-5f) << "step " << i;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
}

TEST(MathTest, SmoothDampAngleTakesTheShortWay) {
    float velocity = 0.0f;
    // The short way from 350 to 10 is +20 through 360, so the result rises above 350 rather than
    // falling towards 10.
    const float next = math::SmoothDampAngle(350.0f, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_GT(next, 350.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(MathTest, InterpolatedRotationsHitTheirEndpointsAndTakeTheShorterArc) {
    const Quaternion a = math::Euler(Vector3(0.0f, 10.0f, 0.0f));
    const Quaternion b = math::Euler(Vector3(0.0f, 80.0f, 0.0f));
    // The same rotation as b, on the other side of the sphere.
    const Quaternion farB = -b;
    // The same rules hold for both functions, and a t of 5 or -1 must stop at the endpoint.
    for (auto* interpolate : {&math::Slerp, &math::Nlerp}) {
        EXPECT_LT(math::Angle(interpolate(a, b, 0.0f), a), 0.01f);
        EXPECT_LT(math::Angle(interpolate(a, b, 1.0f), b), 0.01f);
        EXPECT_LT(math::Angle(interpolate(a, b, 5.0f), b), 0.01f);
        EXPECT_LT(math::Angle(interpolate(a, b, -1.0f), a), 0.01f);
        // b and -b turn a vector alike, but a and -b lie more than a quarter circle apart on the
        // quaternion sphere. Unless one sign is flipped first, the middle comes out at yaw 225
        // instead of 45.
        const Quaternion middle = interpolate(a, farB, 0.5f);
        EXPECT_TRUE(Near(middle * axis::kForward,
                         math::Euler(Vector3(0.0f, 45.0f, 0.0f)) * axis::kForward, 1e-3f));
        EXPECT_NEAR(glm::length(middle), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(math::Angle(a, b), 70.0f, 1e-2f);
    EXPECT_LT(math::Angle(math::RotateTowards(a, b, 20.0f), math::Euler(Vector3(0, 30, 0))), 0.05f);
}

struct DirectionCase {
    const char* name;
    Vector3 direction;
};

class LookRotationTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(LookRotationTest, ForwardPointsAlongTheDirectionWithUpKeptUp) {
    const Vector3 direction = GetParam().direction;
    const Quaternion q = math::LookRotation(direction);
    EXPECT_TRUE(Near(q * axis::kForward, glm::normalize(direction)));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    const Vector3 right = q * axis::kRight;
    // Up and Down lie along the world's up axis, where a cross product with it gives zero, and
    // still have to yield a level right axis.
    EXPECT_NEAR(right.y, 0.0f, 1e-4f) << "the right axis stays level";
    // When looking straight up or down, the up axis is itself horizontal, so its y is near 0 and
    // has no sign to check.
    if (std::fabs(glm::normalize(direction).y) < 0.99f) {
        EXPECT_GT((q * axis::kUp).y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, LookRotationTest,
                         ::testing::Values(DirectionCase{"Forward", Vector3(0, 0, 1)},
                                           DirectionCase{"Right", Vector3(1, 0, 0)},
                                           DirectionCase{"Back", Vector3(0, 0, -3)},
                                           DirectionCase{"Left", Vector3(-1, 0, 0)},
                                           DirectionCase{"Diagonal", Vector3(1, 1, 1)},
                                           DirectionCase{"DownAndBack",
                                                         Vector3(0.2f, -0.5f, -1.0f)},
                                           DirectionCase{"Up", Vector3(0, 1, 0)},
                                           DirectionCase{"Down", Vector3(0, -2, 0)}),
                         testsupport::CaseName{});

TEST(MathTest, LookRotationMatchesYaw) {
    EXPECT_LT(math::Angle(math::LookRotation(axis::kRight), math::Euler(Vector3(0, 90, 0))), 0.01f);
    EXPECT_LT(math::Angle(math::LookRotation(Vector3(0, 0, 1), Vector3(1, 0, 0)),
                          math::Euler(Vector3(0, 0, -90))),
              0.01f);
}

// Random.

TEST(RandomTest, IntegerRangeExcludesMaxAndHitsBothEnds) {
    Random::InitState(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        const int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        ++seen[static_cast<std::size_t>(value + 2)];
    }
    // 5000 draws over 5 values give about 1000 each, so 800 leaves room for chance and still shows
    // up a skewed spread.
    for (const int count : seen) EXPECT_GT(count, 800);
    EXPECT_EQ(Random::Range(4, 4), 4);
    // A reversed range returns its first argument, as the empty one above does.
    EXPECT_EQ(Random::Range(4, 2), 4);
    EXPECT_EQ(Random::Range(9, 10), 9);
}

TEST(RandomTest, FloatRangeStaysInsideItsInclusiveBounds) {
    Random::InitState(11);
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float value = Random::Range(0.1f, 0.7f);
        ASSERT_GE(value, 0.1f);
        ASSERT_LE(value, 0.7f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // The outer 0.001 at each end is 1/600 of the width, so about 33 of the 20000 draws should
    // fall there.
    EXPECT_LT(lowest, 0.1f + 1e-3f);
    EXPECT_GT(highest, 0.7f - 1e-3f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    auto draw = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> values;
        for (int i = 0; i < 16; ++i) {
            // Integers below 1000 are exact in float, so both overloads can share one vector that
            // is compared exactly.
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(-1.0f, 1.0f));
        }
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(RandomTest, InsideUnitSphereFillsTheBall) {
    Random::InitState(3);
    float longest = 0.0f;
    Vector3 sum(0.0f);
    for (int i = 0; i < 5000; ++i) {
        const Vector3 p = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        longest = std::max(longest, glm::length(p));
        sum += p;
    }
    // About 14 percent of a ball's volume lies beyond radius 0.95, so 5000 evenly spread points
    // reach it with ease.
    EXPECT_GT(longest, 0.95f);
    EXPECT_TRUE(Near(sum / 5000.0f, Vector3(0.0f), 0.05f));
}

}  // namespace
}  // namespace platform

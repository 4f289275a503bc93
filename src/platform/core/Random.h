#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

// The one seeded random source of the game; the same seed gives the same sequence everywhere.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    // Uniform point inside the unit sphere.
    static Vector3 InsideUnitSphere();
    static std::uint64_t NextBits();
    // The whole state of the source, so that a replay can follow a recorded sequence.
    using State = std::array<std::uint64_t, 4>;
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace platform

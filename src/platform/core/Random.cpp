/*
 * Draws all random values from one generator in a function-local static, so its callers share a
 * single sequence. Integers, floats and points are all built on NextBits, and each draw moves the
 * sequence on, so the number and order of earlier draws decide what comes next. Saving the four
 * state words and restoring them later repeats the draws from that point.
 */
#include "platform/core/Random.h"

namespace platform {
namespace {

// xoshiro256** seeded through splitmix64: fast, and its sequence is fixed by its definition.
struct Xoshiro {
    std::uint64_t s[4];

    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    void Seed(std::uint64_t seed) {
        for (auto& word : s) word = SplitMix(seed);
    }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Xoshiro& Source() {
    static Xoshiro source = [] {
        Xoshiro made{};
        made.Seed(0x7472616374u);
        return made;
    }();
    return source;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    Source().Seed(seed);
}

Random::State Random::GetState() {
    const Xoshiro& source = Source();
    return {source.s[0], source.s[1], source.s[2], source.s[3]};
}

void Random::SetState(const State& state) {
    Xoshiro& source = Source();
    for (std::size_t i = 0; i < state.size(); ++i) source.s[i] = state[i];
}

std::uint64_t Random::NextBits() {
    return Source().Next();
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min) return min;
    // Widening before the subtraction keeps wide ranges from overflowing int: INT_MIN to INT_MAX
    // gives a span of 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // The limit is a multiple of span. With span 10, UINT64_MAX leaves remainder 5, so the top six
    // draws are thrown away and redrawn.
    std::uint64_t draw = NextBits();
    while (draw >= limit) draw = NextBits();
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    const std::uint64_t draw = NextBits() >> 40;
    return static_cast<float>(static_cast<double>(draw) / static_cast<double>(kSteps));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Corners of the cube are rejected, so one point can use several rounds of three draws.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace platform

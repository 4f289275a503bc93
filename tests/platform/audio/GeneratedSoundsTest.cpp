/*
 * Loads generated sound files through the asset registry and holds each to the same shape: mono,
 * 22050 Hz, 16 bits, loud enough, and no longer than its own limit. The two instantiations at the
 * end supply the names and limits, so covering another sound takes one more row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/Audio.h"
#include "platform/core/Assets.h"
#include "support/CaseName.h"

namespace platform {
namespace {

// The name has no folder or extension; it builds the path and is also the name the loaded clip
// must report. The limit is in seconds.
struct GeneratedSound {
    const char* name;
    double maxSeconds;
};

class GeneratedSounds : public ::testing::TestWithParam<GeneratedSound> {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        Assets::ClearCache();
    }
};

// The build's tb_sounds target writes these; scene data refers to them as "sounds/<name>.wav".
TEST_P(GeneratedSounds, AreShortMonoClipsAt22050Hz) {
    const std::string path = std::string("sounds/") + GetParam().name + ".wav";
    std::string error;
    auto clip = Assets::Load<AudioClip>(path, error);
    // A failed load has to end the test here, because the checks below dereference the clip.
    ASSERT_TRUE(clip) << error << " (are the sounds generated? build the tb_sounds target)";
    EXPECT_EQ(clip->name(), GetParam().name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->bitsPerSample(), 16);
    // At 22050 Hz, 0.01 s is 220.5 frames, so a clip needs at least 221.
    EXPECT_GT(clip->length(), 0.01);
    EXPECT_LE(clip->length(), GetParam().maxSeconds);
    // Compares magnitudes, so a negative peak counts like a positive one. std::abs works on int
    // here, so -32768 becomes 32768 without overflow.
    const auto loudest =
        std::max_element(clip->samples().begin(), clip->samples().end(),
                         [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    // 8000 is about a quarter of the 16-bit full scale of 32767.
    EXPECT_GT(std::abs(*loudest), 8000) << "too quiet to hear";
}

INSTANTIATE_TEST_SUITE_P(
    Voices, GeneratedSounds,
    ::testing::Values(GeneratedSound{"newgame", 2.0}, GeneratedSound{"gameover", 2.0},
                      GeneratedSound{"mission", 2.0}, GeneratedSound{"missioncomplete", 2.0},
                      GeneratedSound{"extraball", 2.0}, GeneratedSound{"jackpot", 2.0}),
    testsupport::CaseName{});

// The limits bound the frame count too: 0.05 s for ball_hit allows 1102 frames at most.
INSTANTIATE_TEST_SUITE_P(
    Effects, GeneratedSounds,
    ::testing::Values(GeneratedSound{"flipper_up", 0.2}, GeneratedSound{"flipper_down", 0.2},
                      GeneratedSound{"plunger_pull", 0.6}, GeneratedSound{"plunger_release", 0.5},
                      GeneratedSound{"ball_hit", 0.05}, GeneratedSound{"drain", 1.0},
                      GeneratedSound{"score", 0.1}, GeneratedSound{"bumper", 0.3},
                      GeneratedSound{"bell", 1.5}, GeneratedSound{"laser", 0.5},
                      GeneratedSound{"alien", 1.5}, GeneratedSound{"kicker", 0.3},
                      GeneratedSound{"gate", 0.2}),
    testsupport::CaseName{});

}  // namespace
}  // namespace platform

/*
 * Tests how WAV images become clips: the accepted sample formats, the extra chunks and headers
 * that must be tolerated, and the errors for damaged or unsupported input. The in-memory cases
 * pass their bytes, largely from WavBuilder, to AudioClip::FromWav with a file name, which
 * supplies both the clip's name and the start of the error messages. Create is tested separately
 * with samples given directly. WavFiles takes the longer way, writing images to a temporary
 * directory and loading them through the asset registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Assets.h"
#include "support/CaseName.h"

namespace platform {
namespace {

using test::WavBuilder;

struct ValidCase {
    const char* name;
    int channels;
    int bits;
    // The raw body of the data chunk, as it stands in the file.
    std::vector<std::uint8_t> data;
    // The decoded samples, interleaved by channel. 8-bit input is centred and scaled by 256: 0xFF
    // gives (255 - 128) * 256 = 32512, and 0x00 gives -32768.
    std::vector<std::int16_t> expected;
};

class WavValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(WavValid, ReadsFormatLengthAndSamples) {
    const ValidCase& c = GetParam();
    const auto bytes = WavBuilder().Format(c.channels, 11025, c.bits).Data(c.data).Build();
    std::string error;
    auto clip = AudioClip::FromWav(bytes, "sounds/beep.wav", error);
    ASSERT_TRUE(clip) << error;
    // The clip takes the file's name without folder and extension.
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 11025);
    // This is the depth in the file; samples() holds 16-bit values even when the source has 8.
    EXPECT_EQ(clip->bitsPerSample(), c.bits);
    // `expected` counts the samples of all channels together, so stereo8 with 4 values has 4 / 2 =
    // 2 frames.
    const auto frames = static_cast<std::int64_t>(c.expected.size()) / c.channels;
    EXPECT_EQ(clip->frames(), frames);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(frames) / 11025.0);
    EXPECT_EQ(clip->samples(), c.expected);
}

// 8-bit samples are unsigned around 128; 16-bit ones are signed little-endian.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavValid,
    ::testing::Values(
        ValidCase{"mono8", 1, 8, {0x80, 0xFF, 0x00, 0x81}, {0, 32512, -32768, 256}},
        ValidCase{"stereo8", 2, 8, {0x00, 0xFF, 0x80, 0x80}, {-32768, 32512, 0, 0}},
        ValidCase{"mono16", 1, 16, {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80}, {1, 32767, -32768}},
        ValidCase{"stereo16",
                  2,
                  16,
                  {0x34, 0x12, 0xFE, 0xFF, 0x00, 0x00, 0x01, 0x00},
                  {0x1234, -2, 0, 1}}),
    testsupport::CaseName{});

// The reader has to find chunks by id, not by position. LIST takes 8 + 3 + 1 = 12 bytes, and
// without the step over its padding the next id would be read one byte early; the empty chunk
// checks that a size of zero still moves on by the 8-byte chunk head.
TEST(Wav, SkipsOtherChunksAndTheirPadding) {
    // An odd-sized chunk before the format is padded to an even length.
    const auto bytes = WavBuilder()
                           .Chunk("LIST", {1, 2, 3})
                           .Format(1, 22050, 16)
                           .Chunk("cue ", {})
                           .Data({0x10, 0x00, 0x20, 0x00})
                           .Build();
    std::string error;
    auto clip = AudioClip::FromWav(bytes, "x.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{16, 32}));
}

TEST(Wav, ReadsExtensiblePcmHeaders) {
    std::vector<std::uint8_t> fmt;
    // This tag says that the real encoding stands in the sub-format field further on, so a reader
    // that judged by the first field alone would refuse the file.
    WavBuilder::Put16(fmt, 0xFFFE);
    WavBuilder::Put16(fmt, 1);
    WavBuilder::Put32(fmt, 22050);
    WavBuilder::Put32(fmt, 44100);
    WavBuilder::Put16(fmt, 2);
    WavBuilder::Put16(fmt, 16);
    WavBuilder::Put16(fmt, 22);  // extension size
    WavBuilder::Put16(fmt, 16);  // valid bits
    WavBuilder::Put32(fmt, 4);   // channel mask
    WavBuilder::Put16(fmt, 1);   // sub-format: PCM
    // Grows the 26 bytes written so far to the full 16 + 2 + 22 = 40, with zeros in the rest of
    // the sub-format identifier.
    fmt.resize(40, 0);
    const auto bytes = WavBuilder().Chunk("fmt ", fmt).Data({0x05, 0x00}).Build();
    std::string error;
    auto clip = AudioClip::FromWav(bytes, "x.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{5}));
}

// A complete file image that must be refused, with a fragment that its error has to contain.
struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

std::vector<std::uint8_t> Garbage() {
    std::vector<std::uint8_t> bytes(200);
    // The fixed seed yields the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Puts a RIFF/WAVE header in front of `tail`. Its size field stays zero, and the cases built on it
// expect errors about the chunks, not about that field.
std::vector<std::uint8_t> WithHeader(std::vector<std::uint8_t> tail) {
    // Sized once and filled by copies: growing a small vector trips a false array-bounds
    // warning in GCC 12 at -O3.
    static constexpr std::uint8_t kHeader[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    std::vector<std::uint8_t> bytes(sizeof kHeader + tail.size());
    std::copy(std::begin(kHeader), std::end(kHeader), bytes.begin());
    std::copy(tail.begin(), tail.end(), bytes.begin() + sizeof kHeader);
    return bytes;
}

class WavMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavMalformed, FailsWithAnErrorNamingTheFile) {
    const BadCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, "sounds/bad.wav", error));
    // Searching backwards from position 0 can match at the very start only, so the error must
    // begin with the file name.
    EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// Some rows rest on arithmetic: partialFrame has 6 bytes for 4-byte frames, one and a half of
// them, and blockAlign states 2 where 2 channels of 16 bits need 4. In hugeChunkSize the id is not
// printable text and appears in hex, and the size must be read as unsigned to come out as
// 4294967295 instead of -1.
INSTANTIATE_TEST_SUITE_P(
    Files, WavMalformed,
    ::testing::Values(
        BadCase{"empty", {}, "not a WAV file"}, BadCase{"garbage", Garbage(), "not a WAV file"},
        BadCase{"riffWithoutWave",
                {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '},
                "not a WAV file"},
        BadCase{"noChunks", WithHeader({}), "no 'fmt ' chunk"},
        BadCase{"noData", WavBuilder().Format(1, 22050, 16).Build(), "no 'data' chunk"},
        BadCase{"truncatedData",
                WavBuilder().Format(1, 22050, 16).Chunk("data", {0, 0}, 4000).Build(),
                "truncated: chunk 'data' declares 4000 bytes but only 2 follow"},
        BadCase{"hugeChunkSize", WithHeader({0xde, 0xad, 0xbe, 0xef, 0xFF, 0xFF, 0xFF, 0xFF, 1}),
                "truncated: chunk 0xdeadbeef declares 4294967295 bytes"},
        BadCase{"shortFormat", WavBuilder().Chunk("fmt ", {1, 0, 1, 0}).Data({0, 0}).Build(),
                "'fmt ' chunk has 4 bytes"},
        BadCase{"floatSamples", WavBuilder().Format(1, 22050, 32, 3).Data({0, 0, 0, 0}).Build(),
                "unsupported encoding 3"},
        BadCase{"24bit", WavBuilder().Format(1, 22050, 24).Data({0, 0, 0}).Build(),
                "unsupported 24 bits per sample"},
        BadCase{"sixChannels", WavBuilder().Format(6, 22050, 16).Data({0, 0}).Build(),
                "unsupported channel count 6"},
        BadCase{"zeroRate", WavBuilder().Format(1, 0, 16).Data({0, 0}).Build(),
                "unusable sample rate 0 Hz"},
        BadCase{"blockAlign", WavBuilder().Format(2, 22050, 16, 1, 2).Data({0, 0, 0, 0}).Build(),
                "block align 2 does not match 2 channels of 16 bits"},
        BadCase{"partialFrame", WavBuilder().Format(2, 22050, 16).Data({0, 0, 0, 0, 0, 0}).Build(),
                "not a whole number of sample frames"},
        BadCase{"noSamples", WavBuilder().Format(1, 22050, 16).Data({}).Build(),
                "holds no samples"}),
    testsupport::CaseName{});

TEST(Wav, EveryTruncationOfAValidFileIsAnError) {
    const auto whole =
        WavBuilder().Format(2, 22050, 16).Data(std::vector<std::uint8_t>(64, 7)).Build();
    // The whole image has 12 + 24 + 72 = 108 bytes, so the cuts run from 0 to 107 and fall inside
    // the RIFF header, the format chunk and the data in turn.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string error;
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_FALSE(AudioClip::FromWav(cut, "cut.wav", error)) << "size " << size;
        EXPECT_FALSE(error.empty()) << "size " << size;
    }
}

TEST(Wav, CreateRejectsFramesThatDoNotFit) {
    std::string error;
    EXPECT_FALSE(AudioClip::Create("odd", 22050, 2, {1, 2, 3}, error));
    EXPECT_NE(error.find("not whole frames of 2 channels"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::Create("none", 22050, 1, {}, error));
    // One sample is a whole mono frame, so the rate is what remains to object to: 10 Hz is above
    // zero and still refused.
    EXPECT_FALSE(AudioClip::Create("rate", 10, 1, {1}, error));
    EXPECT_NE(error.find("unusable sample rate 10 Hz"), std::string::npos) << error;
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        Assets::ClearCache();
        // The test's name is part of the path, which keeps the tests of this fixture out of each
        // other's directory when they run in separate processes at once.
        directory_ =
            std::filesystem::temp_directory_path() /
            ("tb_wav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override {
        Assets::ClearCache();
        std::filesystem::remove_all(directory_);
    }
    // Returns the full path, which the tests load and expect to see again in path() or in the
    // error. The stream closes on return, so the file is complete before the caller reads it.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = directory_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path.string();
    }
    std::filesystem::path directory_;
};

TEST_F(WavFiles, LoadsThroughTheAssetsRegistry) {
    const std::string path =
        Write("kick.wav", WavBuilder().Format(1, 22050, 16).Data({1, 0, 2, 0}).Build());
    std::string error;
    auto clip = Assets::Load<AudioClip>(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "kick");
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_EQ(clip->path(), path);
}

TEST_F(WavFiles, ABrokenFileIsAnErrorNamingIt) {
    // Four bytes are too few for the RIFF header, so the file is refused before chunks matter.
    const std::string path = Write("broken.wav", {'R', 'I', 'F', 'F'});
    std::string error;
    EXPECT_FALSE(Assets::Load<AudioClip>(path, error));
    EXPECT_NE(error.find(path + ": not a WAV file"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform

/*
 * Turns PCM WAV bytes into clips of interleaved 16-bit samples. LoadWav reads a file under a size
 * cap and hands the bytes to FromWav, which walks the chunks, checks the format against the data
 * and converts the samples. Create then checks channels, rate and whole frames once more and
 * builds the clip. Failures return nullptr, so a caller never receives a partly filled clip.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <optional>

#include "platform/core/FileRead.h"

namespace platform {
namespace {

// A lower bound above zero also keeps length() from dividing by zero for clips built by Create.
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian whatever the host's byte order. Span indexing is not range checked, so the caller
// must know that `at + 1` lies inside the span.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    // The bytes are widened before shifting: one of 0x80 or more, shifted left by 24 as an int,
    // would run into the sign bit.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool IdIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view id) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (b[at + i] != static_cast<std::uint8_t>(id[i])) return false;
    }
    return true;
}

// Chunk ids are four ASCII characters in valid files; anything else is shown in hex.
std::string IdText(std::span<const std::uint8_t> b, std::size_t at) {
    std::string text;
    bool printable = true;
    for (std::size_t i = 0; i < 4; ++i) printable = printable && b[at + i] >= 32 && b[at + i] < 127;
    if (printable) return "'" + std::string(reinterpret_cast<const char*>(&b[at]), 4) + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    text = "0x";
    for (std::size_t i = 0; i < 4; ++i) {
        text += kHex[b[at + i] >> 4];
        text += kHex[b[at + i] & 15];
    }
    return text;
}

struct WavFormat {
    std::uint16_t encoding = 0;
    int channels = 0;
    std::uint32_t frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples,
                                             std::string& error) {
    // This comes before the whole-frame test, which would divide by zero for a clip of 0 channels.
    if (channels != 1 && channels != 2) {
        error =
            name + ": unsupported channel count " + std::to_string(channels) + " (mono or stereo)";
        return nullptr;
    }
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        error = name + ": unusable sample rate " + std::to_string(frequency) + " Hz";
        return nullptr;
    }
    if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
        error = name + ": " + std::to_string(samples.size()) + " samples are not whole frames of " +
                std::to_string(channels) + " channels";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    // Eight stereo samples make 4 frames. The count is taken before the next line moves the vector
    // away.
    clip->frames_ = static_cast<std::int64_t>(samples.size()) / channels;
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes,
                                              const std::string& where, std::string& error) {
    // Returns a plain nullptr, which converts to the shared_ptr result at each `return fail(...)`.
    const auto fail = [&](const std::string& what) {
        error = where + ": " + what;
        return nullptr;
    };
    // The size is tested first because the two id checks read up to byte 11.
    if (bytes.size() < 12 || !IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE")) {
        return fail("not a WAV file (no RIFF/WAVE header)");
    }

    std::optional<WavFormat> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    // The RIFF size is often wrong in the wild; the chunks themselves are checked instead.
    std::size_t at = 12;
    // `at` never passes the end of the bytes, so this unsigned subtraction cannot wrap.
    while (bytes.size() - at >= 8) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with the bytes left, not as `body + size`, which could overflow a 32-bit size_t
        // for a huge declared size.
        if (size > bytes.size() - body) {
            return fail("truncated: chunk " + IdText(bytes, at) + " declares " +
                        std::to_string(size) + " bytes but only " +
                        std::to_string(bytes.size() - body) + " follow");
        }
        // The first 'fmt ' and the first 'data' chunk count; repeats are stepped over like unknown
        // chunks. The values are judged after the loop, so the two may come in either order.
        if (IdIs(bytes, at, "fmt ") && !format) {
            if (size < 16) {
                return fail("the 'fmt ' chunk has " + std::to_string(size) +
                            " bytes, at least 16 are needed");
            }
            WavFormat f;
            f.encoding = U16(bytes, body);
            f.channels = U16(bytes, body + 2);
            f.frequency = U32(bytes, body + 4);
            f.blockAlign = U16(bytes, body + 12);
            f.bits = U16(bytes, body + 14);
            // Extensible headers carry the real encoding in the first bytes of the sub-format.
            if (f.encoding == kFormatExtensible) {
                if (size < 40) return fail("the extensible 'fmt ' chunk is shorter than 40 bytes");
                f.encoding = U16(bytes, body + 24);
            }
            format = f;
        } else if (IdIs(bytes, at, "data") && !haveData) {
            // A view into the caller's bytes, not a copy; the samples are converted out of it
            // before returning.
            data = bytes.subspan(body, size);
            haveData = true;
        }
        at = body + size;
        // Chunks are padded to an even length: after a 5-byte body the next header starts at body
        // + 6. A missing pad byte at the very end is accepted.
        if (size % 2 == 1 && at < bytes.size()) ++at;
    }

    if (!format) return fail("no 'fmt ' chunk");
    if (!haveData) return fail("no 'data' chunk");
    const WavFormat& f = *format;
    if (f.encoding != kFormatPcm) {
        return fail("unsupported encoding " + std::to_string(f.encoding) +
                    " (only integer PCM is read)");
    }
    if (f.channels != 1 && f.channels != 2) {
        return fail("unsupported channel count " + std::to_string(f.channels) +
                    " (mono or stereo)");
    }
    if (f.bits != 8 && f.bits != 16) {
        return fail("unsupported " + std::to_string(f.bits) + " bits per sample (8 or 16)");
    }
    if (f.frequency < static_cast<std::uint32_t>(kMinFrequency) ||
        f.frequency > static_cast<std::uint32_t>(kMaxFrequency)) {
        return fail("unusable sample rate " + std::to_string(f.frequency) + " Hz");
    }
    // Bits are 8 or 16 by now, so the division is exact: 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
    const int frameBytes = f.channels * f.bits / 8;
    if (f.blockAlign != frameBytes) {
        return fail("block align " + std::to_string(f.blockAlign) + " does not match " +
                    std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                    " bits");
    }
    if (data.empty()) return fail("the 'data' chunk holds no samples");
    if (data.size() % static_cast<std::size_t>(frameBytes) != 0) {
        return fail("the 'data' chunk (" + std::to_string(data.size()) +
                    " bytes) is not a whole number of sample frames");
    }

    std::vector<std::int16_t> samples;
    if (f.bits == 8) {
        samples.resize(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512.
            samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
        }
    } else {
        samples.resize(data.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The same 16 bits read as signed: 0xFFFF becomes -1.
            samples[i] = static_cast<std::int16_t>(U16(data, i * 2));
        }
    }
    const std::string name = std::filesystem::path(where).stem().string();
    auto clip = Create(name, static_cast<int>(f.frequency), f.channels, std::move(samples), error);
    // Create leaves this at its default of 16, so the source's width is recorded afterwards.
    if (clip) clip->bitsPerSample_ = f.bits;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file, std::string& error) {
    // Ten minutes of 48 kHz stereo 16-bit sound; longer is not a sound effect.
    constexpr std::size_t kMaxBytes = 128u << 20;
    std::string text;
    if (!ReadRegularFile(file, kMaxBytes, text, error)) return nullptr;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return FromWav(bytes, file, error);
}

}  // namespace platform

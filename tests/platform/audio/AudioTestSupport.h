/*
 * Builds the inputs that the audio tests share: WAV images in memory, a ready-made clip, and a
 * loop that steps an application through real time. WavBuilder appends chunks to one byte buffer,
 * and each call returns the builder, so calls chain in file order; Build then puts the RIFF header
 * in front of a copy. The builder checks nothing, so a header may contradict the bytes that follow
 * it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"

namespace platform::test {

// A RIFF/WAVE image built chunk by chunk, so tests can break any part of it.
class WavBuilder {
public:
    // A negative declaredSize stands for the real body size. Other values are written as given:
    // {0, 0} with 4000 claims 4000 bytes and supplies 2.
    WavBuilder& Chunk(std::string_view id, const std::vector<std::uint8_t>& body,
                      std::int64_t declaredSize = -1) {
        for (char c : id) bytes_.push_back(static_cast<std::uint8_t>(c));
        Put32(declaredSize < 0 ? static_cast<std::uint32_t>(body.size())
                               : static_cast<std::uint32_t>(declaredSize));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        // RIFF chunks start at even offsets, so a 3-byte body gets one zero after it, which the
        // declared size does not count.
        if (body.size() % 2 == 1) bytes_.push_back(0);
        return *this;
    }
    WavBuilder& Format(int channels, int frequency, int bits, int encoding = 1,
                       int blockAlign = -1) {
        std::vector<std::uint8_t> body;
        // Bytes per frame: 2 channels of 16 bits give 2 * 16 / 8 = 4.
        const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
        Put16(body, encoding);
        Put16(body, channels);
        Put32(body, static_cast<std::uint32_t>(frequency));
        Put32(body, static_cast<std::uint32_t>(frequency * align));
        Put16(body, align);
        Put16(body, bits);
        return Chunk("fmt ", body);
    }
    WavBuilder& Data(const std::vector<std::uint8_t>& body) { return Chunk("data", body); }
    // The image with its RIFF header.
    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
        // The RIFF size covers the 4 bytes of WAVE and the chunks, but not the 8 bytes up to and
        // including itself.
        Put32(out, static_cast<std::uint32_t>(bytes_.size() + 4));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }

    static void Put16(std::vector<std::uint8_t>& out, int value) {
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

private:
    void Put32(std::uint32_t value) { Put32(bytes_, value); }
    std::vector<std::uint8_t> bytes_;
};

// A mono clip of `seconds` at 22050 Hz.
inline std::shared_ptr<AudioClip> MakeClip(std::string name, double seconds) {
    std::string error;
    // Adding 0.5 rounds to the nearest frame, so 0.3 s gives 6615 frames even if the product lands
    // just below.
    const auto frames = static_cast<std::size_t>(seconds * 22050.0 + 0.5);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>((i % 50) * 400);
    return AudioClip::Create(std::move(name), 22050, 1, std::move(samples), error);
}

inline constexpr float kFrame = 1.0f / 60.0f;

// Runs frames until `seconds` of real time have passed.
inline void RunFor(Application& app, double seconds) {
    // The microsecond of slack absorbs rounding in the summed frame times, which could otherwise
    // cost an extra frame.
    const double end = Time::unscaledTime() + seconds - 1e-6;
    while (Time::unscaledTime() < end) app.RunFrame(kFrame);
}

}  // namespace platform::test

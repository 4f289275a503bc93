#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Assets.h"

namespace platform {

// A whole sound held in memory as 16-bit samples (8-bit files are widened on load), channels
// interleaved. Loaded from PCM WAV files: 8 or 16 bits, mono or stereo.
class AudioClip : public Asset {
public:
    static constexpr std::string_view kAssetKind = "AudioClip";

    // `samples` holds frames * channels values. Returns nullptr with `error` set when the
    // channel count or frequency is unusable or the samples are not whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<std::int16_t> samples, std::string& error);
    // Parses a WAV image; `where` names it in errors and its stem becomes the clip's name.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes,
                                              const std::string& where, std::string& error);
    static std::shared_ptr<AudioClip> LoadWav(const std::string& file, std::string& error);

    // The file's stem ("ball_hit" for sounds/ball_hit.wav); sound logs report it.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Bits per sample of the source (8 or 16); the samples kept are 16-bit either way.
    int bitsPerSample() const { return bitsPerSample_; }
    // Sample frames (one value per channel each).
    std::int64_t frames() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / frequency_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_ = 1;
    int frequency_ = 22050;
    int bitsPerSample_ = 16;
    std::int64_t frames_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace platform

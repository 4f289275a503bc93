#pragma once

// Internal to the audio module: the OpenAL device behind AudioService. No OpenAL types here.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace platform::audio_detail {

// What one playing voice should sound like this frame, in the engine's world frame.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // Listener-relative (2D sounds sit at the listener's origin).
    bool relative = true;
    Vector3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // High-frequency gain of the low-pass filter, 1 for none.
    float lowpassGainHF = 1.0f;
};

class OpenAlBackend {
public:
    // nullptr, with `failure` saying why, when no device or context can be made.
    // `device` "" opens the system's default.
    static std::unique_ptr<OpenAlBackend> Open(const std::string& device, int maxVoices,
                                               std::string& failure);
    ~OpenAlBackend();
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    // Starts `clip` at `offset` seconds; returns the voice slot, or -1 when every slot is busy.
    int Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, double offset);
    void Update(int slot, const VoiceParams& params);
    void SetPaused(int slot, bool paused);
    void Seek(int slot, double seconds);
    void Stop(int slot);
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up);
    // Frees the buffers of clips nobody holds any more.
    void ReleaseUnusedBuffers();

private:
    OpenAlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::audio_detail

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/core/Math.h"

namespace platform {

class AudioSource;

// One sound that started, in either backend.
struct PlayRecord {
    // The clip's name (its file stem).
    std::string clip;
    // Name of the source's object, or "" for PlayClipAtPoint.
    std::string source;
    // Time::unscaledTime() when it started (a delayed play: the frame its delay ended).
    double time = 0.0;
    // World position of the source (or the point) when it started.
    Vector3 position{0.0f};
    // PlayOneShot and PlayClipAtPoint.
    bool oneShot = false;
};

enum class AudioBackendKind {
    // OpenAL on a sound device, or silent in headless runs, with ALSOFT_DRIVERS=null, or when
    // no device opens.
    Automatic,
    Silent,
    // OpenAL even in headless runs; silent only when no device opens.
    OpenAL,
};

struct AudioOptions {
    AudioBackendKind backend = AudioBackendKind::Automatic;
    // Mixer file whose groups set up the mixer at start ("" for Master alone). A missing file
    // leaves Master alone; a broken one is reported on the log.
    std::string mixerFile = "audio/mixer.yaml";
    // Output device by name ("" for the system's default).
    std::string device;
    // Sounds a device plays at once; further ones run (and are recorded) unheard.
    int maxVoices = 32;
    // The play log keeps the latest plays, between half this many and this many, so a long
    // session stays small.
    int maxRecordedPlays = 10000;
};

// The audio runtime of one application. A silent backend (no device, headless run) keeps the
// same timing and play log as the device backend, so tests see what would have sounded.
// Creating it logs one warning when it ends up silent. Frame work: the mixer advances in the
// Tweens stage; delayed sounds start, positions, gains and the listener are updated, and
// finished sounds and those of destroyed sources end in EndFrame.
class AudioService : public EngineService {
public:
    using VoiceId = std::uint64_t;

    explicit AudioService(AudioOptions options = {});
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    bool silent() const;
    // "OpenAL" or "silent".
    std::string_view backendName() const;
    AudioMixer& mixer();

    // The sounds that started since the last clear, in order (see maxRecordedPlays).
    const std::vector<PlayRecord>& plays() const;
    void ClearPlays();
    // Sounds started and not yet finished (delayed ones included).
    int activeVoices() const;
    Vector3 listenerPosition() const;
    // The player's overall volume in [0, 1], over every group and snapshot; sounds already
    // playing follow it from the next frame.
    void SetListenerVolume(float volume);
    float listenerVolume() const;

    // Used by AudioSource: voices of a source, 0 meaning none.
    VoiceId PlayFromSource(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                           double delay, bool oneShot, float volumeScale);
    VoiceId PlayAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                        float volume, std::string_view group);
    void StopVoice(VoiceId voice);
    void StopSource(const AudioSource& source);
    void PauseSource(const AudioSource& source, bool paused);
    bool IsPlaying(VoiceId voice) const;
    double VoiceTime(VoiceId voice) const;
    void SetVoiceTime(VoiceId voice, double seconds);

    void Tweens(float scaledDelta, float realDelta) override;
    void EndFrame() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The audio service of the current application, for components and tests.
class Audio {
public:
    static AudioService* service();
    // nullptr without a service.
    static AudioMixer* mixer();
    // Empty without a service.
    static const std::vector<PlayRecord>& RecordedPlays();
    static void ClearRecordedPlays();
};

}  // namespace platform

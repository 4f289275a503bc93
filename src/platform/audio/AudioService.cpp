/*
 * Keeps a list of voices and works out from unscaled time how far each has played, with an OpenAL
 * device as optional output. A play call builds a Voice, Add gives it an id, and Begin logs it and
 * asks the device for a slot, either at once or from EndFrame when its delay has run out. EndFrame
 * also refreshes the listener, drops finished voices and sends current parameters for the rest.
 * Progress and end come from the voice's own clock, not from the device, so a voice without a slot
 * runs the same course unheard.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

using audio_detail::OpenAlBackend;
using audio_detail::VoiceParams;

// Staying above zero keeps a source voice's clock moving, so a sound that does not loop reaches
// its end; at 0.01 a one-second clip takes 100 seconds.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;
// Slack for frame times that add up to a clip's length within rounding.
constexpr double kTimeEpsilon = 1e-9;

// A first-order low-pass at `cutoff` attenuates the 5 kHz reference of OpenAL's filter by this.
float LowpassGainHF(float cutoff) {
    // From 20 kHz up the filter counts as open and gives exactly 1, where the formula would give
    // about 0.97. A cutoff of 5000 has ratio 1 and gives about 0.707; 1000 has ratio 5 and gives
    // about 0.196. The floor of 1 keeps a cutoff of zero out of the division.
    if (cutoff >= 20000.0f) return 1.0f;
    const float ratio = 5000.0f / std::max(cutoff, 1.0f);
    return std::clamp(1.0f / std::sqrt(1.0f + ratio * ratio), 0.0f, 1.0f);
}

// One sound, waiting or running. `fromSource` decides where routing and position come from: the
// live `source`, or the stored `group` and `point`. Holding the clip by shared_ptr also keeps the
// device from releasing its buffer while the voice exists.
struct Voice {
    AudioService::VoiceId id = 0;
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> source;
    bool fromSource = false;
    bool oneShot = false;
    bool loop = false;
    // One-shot scale for source voices; the volume of a point voice.
    float volumeScale = 1.0f;
    Vector3 point{0.0f};
    std::string group;
    // Unscaled time at which a delayed voice begins.
    double startAt = 0.0;
    bool started = false;
    bool paused = false;
    // Seconds into the clip at unscaled time `since`, advancing at `pitch` while not paused.
    double offset = 0.0;
    double since = 0.0;
    float pitch = 1.0f;
    // Device slot, or -1 while waiting, without a device, or when no slot was free at the start.
    // The backend ignores calls with -1.
    int slot = -1;

    // Not wrapped or limited to the clip. With offset 1, since 10 and pitch 1.5, the position at
    // time 12 is 1 + 2 * 1.5 = 4.
    double RawPosition(double now) const {
        if (!started) return 0.0;
        return paused ? offset : offset + (now - since) * pitch;
    }
    // Brings the raw position into the clip: 5 seconds into a 2-second clip is 1 when looping and
    // 2 when not.
    double Position(double now) const {
        const double raw = RawPosition(now);
        const double length = clip->length();
        return loop ? std::fmod(raw, length) : std::min(raw, length);
    }
    bool Finished(double now) const {
        return started && !loop && RawPosition(now) >= clip->length() - kTimeEpsilon;
    }
    // Folds the time played so far into `offset`. This has to happen before pitch, loop or paused
    // changes, because RawPosition applies the current values to the whole span since `since`.
    // After 3 seconds at pitch 1, a switch to pitch 2 gives 3 + 2 = 5 one second later; without
    // the rebase it would jump to 8.
    void Rebase(double now) {
        offset = Position(now);
        since = now;
    }
};

// An empty result means that a device should be tried; the OpenAL kind passes both tests and gets
// there even in a headless run.
std::string_view SilentReason(AudioBackendKind kind, bool headless) {
    if (kind == AudioBackendKind::Silent) return "the silent backend was chosen";
    if (kind == AudioBackendKind::Automatic) {
        if (headless) return "headless run";
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        if (drivers && std::string_view(drivers) == "null") return "ALSOFT_DRIVERS=null";
    }
    return {};
}

}  // namespace

struct AudioService::Impl {
    AudioOptions options;
    Application* app = nullptr;
    std::unique_ptr<OpenAlBackend> device;
    AudioMixer mixer;
    std::vector<PlayRecord> plays;
    std::vector<Voice> voices;
    VoiceId nextId = 1;
    Vector3 listenerPosition{0.0f};
    float listenerVolume = 1.0f;
    Vector3 listenerForward = axis::kForward;
    Vector3 listenerUp = axis::kUp;
    std::vector<std::string> warnedGroups;

    // Ids start at 1 and count up, so 0 and the ids of ended voices find nothing. The pointer
    // holds only until `voices` next changes.
    Voice* Find(VoiceId id) {
        for (Voice& voice : voices) {
            if (voice.id == id) return &voice;
        }
        return nullptr;
    }
    const Voice* Find(VoiceId id) const { return const_cast<Impl*>(this)->Find(id); }

    // A source's group is read afresh on each call, so a new outputGroup takes effect at the next
    // parameter update.
    const std::string& GroupOf(const Voice& voice) const {
        return voice.fromSource ? voice.source->outputGroup : voice.group;
    }

    void WarnUnknownGroup(const Voice& voice) {
        const std::string& group = GroupOf(voice);
        if (group.empty() || mixer.HasGroup(group)) return;
        if (std::find(warnedGroups.begin(), warnedGroups.end(), group) != warnedGroups.end())
            return;
        warnedGroups.push_back(group);
        const std::string who = voice.fromSource
                                    ? "AudioSource on \"" + voice.source->object().name() + "\""
                                    : std::string("PlayClipAtPoint");
        Log::Warning("Audio: " + who + " routes to unknown mixer group \"" + group +
                     "\"; Master plays it");
    }

    Vector3 WorldPosition(const Voice& voice) const {
        return voice.fromSource ? voice.source->transform().position() : voice.point;
    }

    // Computes the full device state of a voice from current values. For source voices it
    // dereferences `source`, so voices whose source is gone must be removed first.
    VoiceParams Params(const Voice& voice) const {
        VoiceParams p;
        const std::size_t group = mixer.GroupIndex(GroupOf(voice));
        p.lowpassGainHF = LowpassGainHF(mixer.effectiveLowpassCutoff(group));
        if (!voice.fromSource) {
            p.gain = std::clamp(voice.volumeScale, 0.0f, 1.0f) * mixer.effectiveVolume(group) *
                     listenerVolume;
            p.relative = false;
            p.position = voice.point;
            return p;
        }
        const AudioSource& source = *voice.source;
        // Muting sets the gain to zero but leaves the voice running, so unmuting resumes where the
        // sound would have been. The one-shot scale has no upper limit: volume 0.5 with scale 2
        // gives 1 before group and listener volume.
        p.gain = source.mute
                     ? 0.0f
                     : std::clamp(source.volume, 0.0f, 1.0f) * std::max(0.0f, voice.volumeScale) *
                           mixer.effectiveVolume(group) * listenerVolume;
        p.pitch = voice.pitch;
        p.loop = voice.loop;
        p.minDistance = source.minDistance;
        p.maxDistance = source.maxDistance;
        const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
        // Blend 0.5 with the listener at x = 0 and the source at x = 10 places the sound at x = 5.
        if (blend > 0.0f) {
            p.relative = false;
            p.position =
                listenerPosition + (source.transform().position() - listenerPosition) * blend;
        }
        return p;
    }

    // Keeps a source voice in step with its source's pitch and loop flag.
    void Follow(Voice& voice, double now) {
        if (!voice.fromSource) return;
        const float pitch = std::clamp(voice.source->pitch, kMinPitch, kMaxPitch);
        const bool loop = !voice.oneShot && voice.source->loop;
        if (pitch == voice.pitch && loop == voice.loop) return;
        // Rebase must run while the old pitch and loop flag are still set, since they describe the
        // time already played.
        voice.Rebase(now);
        voice.pitch = pitch;
        voice.loop = loop;
    }

    void Begin(Voice& voice, double now) {
        voice.started = true;
        voice.offset = 0.0;
        voice.since = now;
        WarnUnknownGroup(voice);
        // Dropping the older half at once keeps the trimming cheap.
        if (static_cast<int>(plays.size()) >= std::max(1, options.maxRecordedPlays)) {
            plays.erase(plays.begin(), plays.begin() + static_cast<long>(plays.size() / 2));
        }
        plays.push_back(PlayRecord{voice.clip->name(),
                                   voice.fromSource ? voice.source->object().name() : "", now,
                                   WorldPosition(voice), voice.oneShot});
        if (device) voice.slot = device->Start(voice.clip, Params(voice), 0.0);
    }

    void End(Voice& voice) {
        if (device) device->Stop(voice.slot);
        voice.slot = -1;
    }

    // Without a delay the voice begins inside the call, so its record carries the time of the call
    // rather than that of the frame's end.
    VoiceId Add(Voice voice, double delay) {
        const double now = Time::unscaledTime();
        voice.id = nextId++;
        voice.startAt = now + std::max(0.0, delay);
        voices.push_back(std::move(voice));
        Voice& added = voices.back();
        if (delay <= 0.0) Begin(added, now);
        return added.id;
    }

    void UpdateListener() {
        if (!app) return;
        if (AudioListener* listener = AudioListener::Find(app->scene())) {
            const Transform& t = listener->transform();
            listenerPosition = t.position();
            listenerForward = t.forward();
            listenerUp = t.up();
        }
        // With no listener in the scene, the last known pose is sent again.
        if (device) device->SetListener(listenerPosition, listenerForward, listenerUp);
    }
};

AudioService::AudioService(AudioOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.options = std::move(options);
    m.app = Application::Current();
    if (!m.options.mixerFile.empty()) {
        const std::string file = Assets::Resolve(m.options.mixerFile);
        AudioMixerDescription description;
        std::string error;
        if (file.empty()) {
            Log::Info("Audio: no mixer file \"" + m.options.mixerFile + "\"; Master alone");
        } else if (AudioMixerDescription::ReadFile(file, description, error)) {
            m.mixer.Configure(description.groups);
        } else {
            Log::Error("Audio: " + error);
        }
    }
    const bool headless = m.app && m.app->options().headless;
    // `reason` is only a view. It may come to point into `failure`, which therefore has to live
    // until the warning below is built.
    std::string_view reason = SilentReason(m.options.backend, headless);
    std::string failure;
    if (reason.empty()) {
        m.device = OpenAlBackend::Open(m.options.device, m.options.maxVoices, failure);
        if (!m.device) reason = failure;
    }
    if (!m.device) Log::Warning("Audio: " + std::string(reason) + ", sounds are silent");
}

AudioService::~AudioService() {
    for (Voice& voice : impl_->voices) impl_->End(voice);
}

bool AudioService::silent() const {
    return impl_->device == nullptr;
}
std::string_view AudioService::backendName() const {
    return silent() ? "silent" : "OpenAL";
}
AudioMixer& AudioService::mixer() {
    return impl_->mixer;
}
const std::vector<PlayRecord>& AudioService::plays() const {
    return impl_->plays;
}
void AudioService::ClearPlays() {
    impl_->plays.clear();
}
int AudioService::activeVoices() const {
    return static_cast<int>(impl_->voices.size());
}
Vector3 AudioService::listenerPosition() const {
    return impl_->listenerPosition;
}

AudioService::VoiceId AudioService::PlayFromSource(AudioSource& source,
                                                   const std::shared_ptr<AudioClip>& clip,
                                                   double delay, bool oneShot, float volumeScale) {
    if (!clip) return 0;
    Voice voice;
    voice.clip = clip;
    voice.source = Ref<AudioSource>(&source);
    voice.fromSource = true;
    voice.oneShot = oneShot;
    voice.loop = !oneShot && source.loop;
    voice.pitch = std::clamp(source.pitch, kMinPitch, kMaxPitch);
    voice.volumeScale = volumeScale;
    return impl_->Add(std::move(voice), delay);
}

AudioService::VoiceId AudioService::PlayAtPoint(const std::shared_ptr<AudioClip>& clip,
                                                const Vector3& position, float volume,
                                                std::string_view group) {
    if (!clip) return 0;
    Voice voice;
    voice.clip = clip;
    voice.oneShot = true;
    voice.point = position;
    voice.volumeScale = volume;
    voice.group = std::string(group);
    return impl_->Add(std::move(voice), 0.0);
}

void AudioService::StopVoice(VoiceId id) {
    auto& voices = impl_->voices;
    auto found =
        std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == id; });
    if (found == voices.end()) return;
    impl_->End(*found);
    voices.erase(found);
}

void AudioService::StopSource(const AudioSource& source) {
    std::erase_if(impl_->voices, [&](Voice& voice) {
        // Compares addresses, so the main sound, waiting delayed sounds and one-shots of this
        // source all match, while point voices stay.
        if (!voice.fromSource || voice.source.get() != &source) return false;
        impl_->End(voice);
        return true;
    });
}

void AudioService::PauseSource(const AudioSource& source, bool paused) {
    const double now = Time::unscaledTime();
    for (Voice& voice : impl_->voices) {
        if (!voice.fromSource || voice.source.get() != &source || voice.paused == paused) continue;
        // Pausing stores the position reached; resuming moves `since` to now, so the pause does
        // not count as playing time. For a waiting voice, startAt holds the remaining delay during
        // the pause: due at 12 and paused at 10 it becomes 2, and resumed at 15 it becomes 17.
        if (voice.started) {
            voice.Rebase(now);
        } else {
            // A delayed start is held back by the time spent paused.
            voice.startAt = paused ? voice.startAt - now : now + voice.startAt;
        }
        voice.paused = paused;
        if (impl_->device) impl_->device->SetPaused(voice.slot, paused);
    }
}

bool AudioService::IsPlaying(VoiceId id) const {
    const Voice* voice = impl_->Find(id);
    return voice && !voice->paused && !voice->Finished(Time::unscaledTime());
}

double AudioService::VoiceTime(VoiceId id) const {
    const Voice* voice = impl_->Find(id);
    return voice ? voice->Position(Time::unscaledTime()) : 0.0;
}

void AudioService::SetVoiceTime(VoiceId id, double seconds) {
    Voice* voice = impl_->Find(id);
    // A voice still waiting for its delay ignores the seek, as Begin resets the offset to 0
    // anyway.
    if (!voice || !voice->started) return;
    voice->offset = std::clamp(seconds, 0.0, voice->clip->length());
    voice->since = Time::unscaledTime();
    if (impl_->device) impl_->device->Seek(voice->slot, voice->offset);
}

void AudioService::Tweens(float, float realDelta) {
    // Takes the real delta, so mixer changes keep their pace when game time is slowed or stopped.
    impl_->mixer.Advance(realDelta);
}

void AudioService::EndFrame() {
    Impl& m = *impl_;
    const double now = Time::unscaledTime();
    // Comes first because Params blends source positions against the listener's position of this
    // frame.
    m.UpdateListener();
    std::erase_if(m.voices, [&](Voice& voice) {
        // Has to precede Follow and Params, which both read through `source`.
        if (voice.fromSource && !voice.source) {
            m.End(voice);
            return true;
        }
        if (!voice.started) {
            // Begin already hands over current parameters, so a voice starting here needs no
            // update until the next frame.
            if (!voice.paused && now >= voice.startAt - kTimeEpsilon) m.Begin(voice, now);
            return false;
        }
        m.Follow(voice, now);
        if (voice.Finished(now)) {
            m.End(voice);
            return true;
        }
        if (m.device) m.device->Update(voice.slot, m.Params(voice));
        return false;
    });
    // Runs after the removal above, when ended voices have detached their buffers and let go of
    // their clips.
    if (m.device) m.device->ReleaseUnusedBuffers();
}

void AudioService::SetListenerVolume(float volume) {
    impl_->listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioService::listenerVolume() const {
    return impl_->listenerVolume;
}

AudioService* Audio::service() {
    Application* app = Application::Current();
    return app ? app->FindService<AudioService>() : nullptr;
}

AudioMixer* Audio::mixer() {
    AudioService* audio = service();
    return audio ? &audio->mixer() : nullptr;
}

const std::vector<PlayRecord>& Audio::RecordedPlays() {
    // Gives callers a reference that stays valid when there is no service.
    static const std::vector<PlayRecord> kNone;
    AudioService* audio = service();
    return audio ? audio->plays() : kNone;
}

void Audio::ClearRecordedPlays() {
    if (AudioService* audio = service()) audio->ClearPlays();
}

}  // namespace platform

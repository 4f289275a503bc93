/*
 * Turns component calls into requests to the current application's audio service and keeps a
 * per-process list of enabled listeners. A source remembers just the id of its main sound in
 * `voice_`; one-shots are started without keeping their id and are reached through the source's
 * address instead. The service is looked up on every call, so a source does nothing audible when
 * there is none. The listener list is filled and emptied by enabling and disabling, and the
 * service searches it each frame by scene.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"

namespace platform {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("mute", &AudioSource::mute)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Operation("Play", &AudioSource::Play)
        .Operation("PlayDelayed", &AudioSource::PlayDelayed)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
}

// Returns true when the clip is missing, which tells the caller to give up. The flag is shared by
// all calls on this source, so a warning from Play also silences a later one from PlayOneShot.
bool AudioSource::WarnIfNoClip(const std::shared_ptr<AudioClip>& wanted, std::string_view call) {
    if (wanted) return false;
    // Once per source: a contact sound without a clip would otherwise fill the log.
    if (!warnedNoClip_) {
        warnedNoClip_ = true;
        Log::Warning("AudioSource on \"" + object().name() + "\": " + std::string(call) +
                     " without a clip");
    }
    return true;
}

void AudioSource::StartMain(double delay) {
    AudioService* audio = Audio::service();
    if (!audio || WarnIfNoClip(clip, delay > 0.0 ? "PlayDelayed" : "Play")) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + object().name() +
                     "\": cannot play while disabled or inactive");
        return;
    }
    // Cuts the main sound alone and leaves one-shots running. An id of 0 or of a sound that has
    // already ended is not found and has no effect.
    audio->StopVoice(voice_);
    voice_ = audio->PlayFromSource(*this, clip, delay, false, 1.0f);
}

void AudioSource::Play() {
    StartMain(0.0);
}

void AudioSource::PlayDelayed(float seconds) {
    // A negative delay becomes 0 and acts like Play.
    StartMain(std::max(0.0f, seconds));
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    AudioService* audio = Audio::service();
    if (!audio || WarnIfNoClip(oneShotClip, "PlayOneShot")) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + object().name() +
                     "\": cannot play while disabled or inactive");
        return;
    }
    // The returned id is dropped, which keeps one-shots out of isPlaying(), time() and SetTime().
    audio->PlayFromSource(*this, oneShotClip, 0.0, true, volumeScale);
}

void AudioSource::Stop() {
    if (AudioService* audio = Audio::service()) audio->StopSource(*this);
    // Clears the id even without a service, so isPlaying() and time() report no main sound from
    // here on.
    voice_ = 0;
}

void AudioSource::Pause() {
    // Affects the voices that exist now; a sound started afterwards is not paused.
    if (AudioService* audio = Audio::service()) audio->PauseSource(*this, true);
}

void AudioSource::UnPause() {
    if (AudioService* audio = Audio::service()) audio->PauseSource(*this, false);
}

bool AudioSource::isPlaying() const {
    const AudioService* audio = Audio::service();
    return audio && voice_ != 0 && audio->IsPlaying(voice_);
}

float AudioSource::time() const {
    const AudioService* audio = Audio::service();
    // After the main sound ends, this gives the clip's length until EndFrame removes the voice,
    // then 0.
    return audio && voice_ != 0 ? static_cast<float>(audio->VoiceTime(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioService* audio = Audio::service(); audio && voice_ != 0) {
        audio->SetVoiceTime(voice_, seconds);
    }
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                  float volume, std::string_view group) {
    AudioService* audio = Audio::service();
    if (!audio) return;
    if (!clip) {
        Log::Warning("Audio: PlayClipAtPoint without a clip");
        return;
    }
    audio->PlayAtPoint(clip, position, volume, group);
}

void AudioSource::OnEnable() {
    // The clip test keeps an empty source with playOnAwake from logging a warning on enabling.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

namespace {
// Holds plain pointers without ownership, in the order of enabling, so a listener has to leave the
// list before its memory goes.
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
}  // namespace

AudioListener::~AudioListener() {
    std::erase(Listeners(), this);
}

void AudioListener::OnEnable() {
    // A second enabling without a disable between keeps the existing entry and its place in the
    // order.
    if (std::find(Listeners().begin(), Listeners().end(), this) == Listeners().end()) {
        Listeners().push_back(this);
    }
}

void AudioListener::OnDisable() {
    std::erase(Listeners(), this);
}

AudioListener* AudioListener::Find(const Scene& scene) {
    for (AudioListener* listener : Listeners()) {
        if (&listener->scene() == &scene) return listener;
    }
    return nullptr;
}

}  // namespace platform

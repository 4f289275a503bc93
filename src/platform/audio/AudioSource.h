#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace platform {

// Plays clips from its object's position through the current application's audio service.
//
// Rules:
// - Sounds run in real time: the time scale does not slow or stop them.
// - Play() starts `clip` from the beginning, cutting the sound it was playing; isPlaying()
//   covers that main sound (also while PlayDelayed waits) and is false while paused.
// - PlayOneShot() sounds beside the main sound and is not reported by isPlaying(); Stop(),
//   Pause() and UnPause() act on the one-shots too.
// - Disabling the component, deactivating its object or destroying it stops its sounds.
// - playOnAwake plays `clip` each time the component becomes enabled and active.
// - spatialBlend 0 is a 2D sound (at the listener, no attenuation), 1 is a 3D sound at the
//   object's position with distance attenuation between minDistance and maxDistance; in
//   between, the sound sits on the line from the listener to the object.
// - outputGroup names a mixer group ("" and unknown names: "Master").
// - Without an audio service nothing plays and nothing is recorded.
class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    static void Reflect(TypeBuilder<AudioSource>& t);

    std::shared_ptr<AudioClip> clip;
    // Linear gain in [0, 1].
    float volume = 1.0f;
    // Playback speed (and pitch) factor; kept within [0.01, 10].
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool mute = false;
    std::string outputGroup;

    void Play();
    // Starts `clip` after `seconds` of real time.
    void PlayDelayed(float seconds);
    // Plays `oneShotClip` once at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the main sound (0 when none).
    float time() const;
    // Moves the main sound to `seconds` into its clip (clamped to the clip).
    void SetTime(float seconds);

    // A one-shot 3D sound at `position`, owned by no object, routed to mixer group `group`.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position,
                                float volume = 1.0f, std::string_view group = "");

    void OnEnable() override;
    void OnDisable() override;

private:
    void StartMain(double delay);
    bool WarnIfNoClip(const std::shared_ptr<AudioClip>& wanted, std::string_view call);

    std::uint64_t voice_ = 0;
    bool warnedNoClip_ = false;
};

// The ears of the scene; the main camera carries it. The audio service follows the first
// enabled listener of its scene each frame; with none, the listener stays where it was last.
class AudioListener : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioListener";

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled listener in `scene`, in the order they were enabled; nullptr if none.
    static AudioListener* Find(const Scene& scene);
};

}  // namespace platform

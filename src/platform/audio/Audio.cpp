/*
 * Both loader lambdas only widen the typed clip or snapshot pointer to the shared Asset pointer; a
 * nullptr and its error text pass straight through.
 */
#include "platform/audio/Audio.h"

namespace platform {

void RegisterAudioTypes() {
    TypeOf<AudioSource>();
    TypeOf<AudioListener>();
    Assets::RegisterLoader(
        AudioClip::kAssetKind,
        [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
            return AudioClip::LoadWav(file, error);
        },
        {".wav"});
    // A snapshot reference ends in '#' and a name, not in a file extension.
    Assets::RegisterLoader(
        AudioMixerSnapshot::kAssetKind,
        [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
            return AudioMixerSnapshot::Load(file, error);
        });
}

}  // namespace platform

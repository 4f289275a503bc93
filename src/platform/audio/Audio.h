#pragma once

// The audio module: clips, sources, the listener, the mixer and its snapshots, the service.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"

namespace platform {

// Registers AudioSource and AudioListener and the loaders of the "AudioClip" (WAV files) and
// "AudioMixerSnapshot" ("<mixer file>#<snapshot>") assets.
void RegisterAudioTypes();

}  // namespace platform

/*
 * Plays voices on an OpenAL device through a fixed pool of sources created when the device opens.
 * Start claims a free slot, uploads the clip's samples on first use and returns the slot's index,
 * which Update, SetPaused, Seek and Stop then take. A slot stays claimed until Stop, even when its
 * sound has run out, so the caller must stop each sound it started. Buffers are shared by all
 * slots playing the same clip and are deleted some time after the clip itself is gone. Slot -1
 * stands for a sound without a source and is ignored throughout.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"

namespace platform::audio_detail {
namespace {

// Entry points of the filter extension, looked up at run time. Filters are used only if all four
// were found.
struct Efx {
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
    bool Loaded() const { return genFilters && deleteFilters && filteri && filterf; }
};

// One OpenAL source of the pool. Filter 0 means it plays without a low-pass. `gainHF` remembers
// the value last sent; -1 lies outside the real range of 0 to 1 and so forces the next Apply to
// send it.
struct Slot {
    ALuint source = 0;
    ALuint filter = 0;
    bool busy = false;
    float gainHF = -1.0f;
};

// The weak pointer lets the cache notice a clip's end without keeping it alive.
struct ClipBuffer {
    std::weak_ptr<AudioClip> clip;
    ALuint buffer = 0;
};

// The engine's frame is left-handed (+z forward); OpenAL's is right-handed.
void ToAl(const Vector3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Efx efx;
    std::vector<Slot> slots;
    std::unordered_map<const AudioClip*, ClipBuffer> buffers;
    std::set<std::string> reported;

    // Reports each failing operation once, so a broken device cannot flood the log.
    void Check(const char* operation) {
        // Reading the error also clears it, so this is done even for operations already reported;
        // otherwise the next check would blame the wrong one.
        const ALenum code = alGetError();
        if (code == AL_NO_ERROR || !reported.insert(operation).second) return;
        char text[16];
        std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(code));
        Log::Error(std::string("Audio: OpenAL error ") + text + " in " + operation);
    }

    // Buffers are keyed by the clip's address, so an entry counts only if its weak pointer still
    // leads to this same clip. The size passed to OpenAL is in bytes: 44100 samples of 16 bits
    // make 88200.
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        auto found = buffers.find(clip.get());
        if (found != buffers.end()) {
            if (found->second.clip.lock() == clip) return found->second.buffer;
            // A dead clip's address was reused by a new one.
            alDeleteBuffers(1, &found->second.buffer);
            buffers.erase(found);
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)),
                     clip->frequency());
        Check("buffer upload");
        buffers[clip.get()] = ClipBuffer{clip, buffer};
        return buffer;
    }

    void Apply(Slot& slot, const VoiceParams& p) {
        const ALuint s = slot.source;
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSourcei(s, AL_SOURCE_RELATIVE, p.relative ? AL_TRUE : AL_FALSE);
        ALfloat position[3];
        ToAl(p.position, position);
        alSourcefv(s, AL_POSITION, position);
        // The distance model set in Open gives full gain up to the minimum distance and stops
        // falling at the maximum. With 1 and 500 and the default rolloff, distance 4 gives 1/4,
        // and anything past 500 stays at 1/500 rather than going silent. The maximum is raised to
        // the minimum if it is smaller.
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
        alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
        // Skips the filter calls while the value is unchanged, as this runs for each voice every
        // frame.
        if (slot.filter != 0 && p.lowpassGainHF != slot.gainHF) {
            slot.gainHF = p.lowpassGainHF;
            efx.filterf(slot.filter, AL_LOWPASS_GAIN, 1.0f);
            efx.filterf(slot.filter, AL_LOWPASS_GAINHF, p.lowpassGainHF);
            // Filter values are copied when attached, so it is attached again after a change.
            alSourcei(s, AL_DIRECT_FILTER, static_cast<ALint>(slot.filter));
        }
    }
};

OpenAlBackend::OpenAlBackend() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const std::string& device, int maxVoices,
                                                   std::string& failure) {
    // On the early returns below, the destructor cleans up whatever has been opened so far, so it
    // has to cope with a missing device or context.
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    Impl& m = *backend->impl_;
    m.device = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!m.device) {
        failure = device.empty() ? "no sound device could be opened"
                                 : "sound device \"" + device + "\" could not be opened";
        return nullptr;
    }
    m.context = alcCreateContext(m.device, nullptr);
    if (!m.context || alcMakeContextCurrent(m.context) != ALC_TRUE) {
        failure = "the sound device refused a context";
        return nullptr;
    }
    // Clears any earlier error, which the first test in the loop below would otherwise take for a
    // failed source.
    alGetError();
    if (alcIsExtensionPresent(m.device, "ALC_EXT_EFX") == ALC_TRUE) {
        m.efx.genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        m.efx.deleteFilters =
            reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        m.efx.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        m.efx.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < std::max(1, maxVoices); ++i) {
        Slot slot;
        alGenSources(1, &slot.source);
        // Running out of sources is not a failure: if 32 are wanted and the device gives 16, the
        // pool has 16.
        if (alGetError() != AL_NO_ERROR) break;
        if (m.efx.Loaded()) {
            m.efx.genFilters(1, &slot.filter);
            m.efx.filteri(slot.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            if (alGetError() != AL_NO_ERROR) slot.filter = 0;
        }
        m.slots.push_back(slot);
    }
    if (m.slots.empty()) {
        failure = "the sound device gives no voices";
        return nullptr;
    }
    if (!m.efx.Loaded()) Log::Info("Audio: the sound device has no low-pass filters");
    return backend;
}

OpenAlBackend::~OpenAlBackend() {
    Impl& m = *impl_;
    if (m.context) {
        // Sources go before buffers because OpenAL refuses to delete a buffer that is still
        // attached. The context then has to be released before it is destroyed, and destroyed
        // before the device closes.
        for (Slot& slot : m.slots) {
            alSourceStop(slot.source);
            alSourcei(slot.source, AL_BUFFER, 0);
            alDeleteSources(1, &slot.source);
            if (slot.filter != 0) m.efx.deleteFilters(1, &slot.filter);
        }
        for (auto& [clip, entry] : m.buffers) alDeleteBuffers(1, &entry.buffer);
        if (alcGetCurrentContext() == m.context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
}

int OpenAlBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params,
                         double offset) {
    Impl& m = *impl_;
    auto free = std::find_if(m.slots.begin(), m.slots.end(), [](const Slot& s) { return !s.busy; });
    // With all slots taken the new sound gets -1; no running sound is cut to make room.
    if (free == m.slots.end()) return -1;
    free->busy = true;
    // Makes Apply send the filter value for the new sound, whatever the slot's last one used.
    free->gainHF = -1.0f;
    const ALuint buffer = m.BufferFor(clip);
    // OpenAL accepts a new buffer only on a source that is not playing or paused.
    alSourceStop(free->source);
    alSourcei(free->source, AL_BUFFER, static_cast<ALint>(buffer));
    m.Apply(*free, params);
    alSourcef(free->source, AL_SEC_OFFSET,
              static_cast<ALfloat>(std::clamp(offset, 0.0, clip->length())));
    alSourcePlay(free->source);
    m.Check("start");
    return static_cast<int>(free - m.slots.begin());
}

void OpenAlBackend::Update(int slot, const VoiceParams& params) {
    if (slot < 0) return;
    impl_->Apply(impl_->slots[static_cast<std::size_t>(slot)], params);
    impl_->Check("update");
}

void OpenAlBackend::SetPaused(int slot, bool paused) {
    if (slot < 0) return;
    const ALuint s = impl_->slots[static_cast<std::size_t>(slot)].source;
    if (paused) {
        alSourcePause(s);
    } else {
        // On a paused source this continues from where it was paused.
        alSourcePlay(s);
    }
    impl_->Check("pause");
}

void OpenAlBackend::Seek(int slot, double seconds) {
    if (slot < 0) return;
    alSourcef(impl_->slots[static_cast<std::size_t>(slot)].source, AL_SEC_OFFSET,
              static_cast<ALfloat>(seconds));
    impl_->Check("seek");
}

void OpenAlBackend::Stop(int slot) {
    if (slot < 0) return;
    Slot& s = impl_->slots[static_cast<std::size_t>(slot)];
    alSourceStop(s.source);
    // Detaching the buffer is what allows ReleaseUnusedBuffers to delete it once the clip is gone.
    alSourcei(s.source, AL_BUFFER, 0);
    s.busy = false;
    impl_->Check("stop");
}

void OpenAlBackend::SetListener(const Vector3& position, const Vector3& forward,
                                const Vector3& up) {
    ALfloat p[3];
    ToAl(position, p);
    alListenerfv(AL_POSITION, p);
    // OpenAL expects the forward vector in the first three values and the up vector in the last
    // three.
    ALfloat orientation[6];
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    impl_->Check("listener");
}

void OpenAlBackend::ReleaseUnusedBuffers() {
    Impl& m = *impl_;
    for (auto it = m.buffers.begin(); it != m.buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = m.buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::audio_detail

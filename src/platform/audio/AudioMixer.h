#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Assets.h"

namespace platform {

// A cutoff at or above this leaves a group unfiltered.
inline constexpr float kOpenLowpassCutoff = 22000.0f;

// The levels of one mixer group: a linear volume in [0, 1] and a low-pass cutoff in Hz.
struct AudioMixerGroupLevels {
    std::string group;
    // "" only for "Master"; every other group has a parent.
    std::string parent;
    float volume = 1.0f;
    float lowpassCutoff = kOpenLowpassCutoff;
};

// A parsed mixer file (YAML):
//   groups:                      every group; "Master" is the root, others default to it
//     Master: {volume: 1, lowpass: 22000}
//     Sfx: {parent: Master}
//   snapshots:                   levels per group; a group left out takes its levels above
//     Paused:
//       Master: {volume: 0.4, lowpass: 800}
struct AudioMixerDescription {
    // File order, Master first.
    std::vector<AudioMixerGroupLevels> groups;
    // Each snapshot lists every group, in the order of `groups`.
    std::vector<std::pair<std::string, std::vector<AudioMixerGroupLevels>>> snapshots;

    // `where` names the text in errors ("file:line:column: ...").
    static bool Parse(const std::string& text, const std::string& where, AudioMixerDescription& out,
                      std::string& error);
    static bool ReadFile(const std::string& file, AudioMixerDescription& out, std::string& error);
};

// One named state of the mixer, written in scene data as "<mixer file>#<snapshot>", e.g.
// "audio/mixer.yaml#Paused".
class AudioMixerSnapshot : public Asset {
public:
    static constexpr std::string_view kAssetKind = "AudioMixerSnapshot";

    // `fileAndName` is a resolved file path, '#', and the snapshot's name.
    static std::shared_ptr<AudioMixerSnapshot> Load(const std::string& fileAndName,
                                                    std::string& error);
    // The snapshot `name` of a parsed file, or nullptr with `error` listing the names it has.
    static std::shared_ptr<AudioMixerSnapshot> FromDescription(
        const AudioMixerDescription& description, std::string_view name, const std::string& where,
        std::string& error);

    const std::string& name() const { return name_; }
    // Every group of its mixer file with the levels this snapshot gives it.
    const std::vector<AudioMixerGroupLevels>& groups() const { return groups_; }

    // Blends the current application's mixer to this snapshot over `seconds` of real time
    // (at once when seconds <= 0). Without an audio service there is no mixer and nothing
    // happens.
    void TransitionTo(float seconds) const;

private:
    std::string name_;
    std::vector<AudioMixerGroupLevels> groups_;
};

// The live mixer of an audio service: a tree of named groups under "Master". A sound's gain
// is multiplied by its group's volume and every ancestor's; its low-pass cutoff is the lowest
// along that chain. An unknown group name reads as "Master".
class AudioMixer {
public:
    // Master alone, at full volume and unfiltered.
    AudioMixer();

    // Adds the groups that are new and sets every listed group's parent and levels now.
    void Configure(const std::vector<AudioMixerGroupLevels>& groups);
    bool HasGroup(std::string_view group) const;
    std::vector<std::string> groupNames() const;

    float volume(std::string_view group) const;
    float lowpassCutoff(std::string_view group) const;
    float effectiveVolume(std::string_view group) const;
    float effectiveLowpassCutoff(std::string_view group) const;
    // Set one group's levels now; a transition in progress leaves that group alone afterwards.
    void SetVolume(std::string_view group, float volume);
    void SetLowpassCutoff(std::string_view group, float cutoff);

    // Blends every group of the snapshot (adding groups this mixer lacks) from its current
    // levels to the snapshot's over `seconds` of real time: volume linearly, cutoff linearly
    // in pitch (log frequency). A new transition replaces the one in progress.
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    bool inTransition() const { return transitionDuration_ > 0.0; }
    // The last snapshot transitioned to ("" before any).
    const std::string& snapshotName() const { return snapshotName_; }
    // Advances the transition; called by the audio service once a frame.
    void Advance(float realSeconds);

    // Index of the group, or of Master when unknown; stable for the mixer's life.
    std::size_t GroupIndex(std::string_view group) const;
    float effectiveVolume(std::size_t index) const;
    float effectiveLowpassCutoff(std::size_t index) const;

private:
    struct Group {
        std::string name;
        std::size_t parent = 0;
        float volume = 1.0f;
        float cutoff = kOpenLowpassCutoff;
        bool blending = false;
        float fromVolume = 1.0f;
        float toVolume = 1.0f;
        float fromCutoff = kOpenLowpassCutoff;
        float toCutoff = kOpenLowpassCutoff;
    };
    std::size_t AddGroup(const std::string& name);
    void ApplyBlend(double t);

    std::vector<Group> groups_;
    double transitionElapsed_ = 0.0;
    double transitionDuration_ = 0.0;
    std::string snapshotName_;
};

}  // namespace platform

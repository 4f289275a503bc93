/*
 * Parses YAML mixer files into a group tree with named snapshots, and runs the live mixer that
 * blends towards them. Parsing puts Master first and completes each snapshot to the full list of
 * groups, so a snapshot can be applied without its file. TransitionTo stores start and end levels
 * in each group, and Advance moves the levels between them as time passes. The live mixer rests on
 * two rules: groups_[0] is Master, and every parent chain ends there, so walks up the tree finish.
 * Groups are added but never removed or reordered, which keeps indexes valid.
 */
#include "platform/audio/AudioMixer.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioService.h"
#include "platform/core/FileRead.h"

namespace platform {
namespace {

constexpr std::string_view kMaster = "Master";
// Must stay above zero, since LerpCutoff takes the logarithm of cutoffs.
constexpr float kMinCutoff = 10.0f;

std::string At(const std::string& where, const YAML::Mark& mark) {
    // yaml-cpp counts lines and columns from 0, editors from 1.
    return where + ":" + std::to_string(mark.line + 1) + ":" + std::to_string(mark.column + 1);
}

// Reads one {volume, lowpass[, parent]} map into `levels`.
bool ReadLevels(const YAML::Node& node, bool allowParent, const std::string& where,
                AudioMixerGroupLevels& levels, std::string& error) {
    // A group with nothing after its colon keeps what `levels` already holds: the defaults under
    // "groups", the file's own group levels inside a snapshot.
    if (node.IsNull()) return true;
    if (!node.IsMap()) {
        error = At(where, node.Mark()) + ": the levels of group \"" + levels.group +
                "\" must be a map of volume and lowpass";
        return false;
    }
    for (const auto& entry : node) {
        const std::string key = entry.first.Scalar();
        const YAML::Node& value = entry.second;
        const std::string here = At(where, value.Mark());
        // Inside a snapshot `allowParent` is false and "parent" ends up as an unknown key, so a
        // snapshot can change levels but not the tree.
        if (key == "parent" && allowParent) {
            if (!value.IsScalar()) {
                error = here + ": the parent of group \"" + levels.group + "\" must be a name";
                return false;
            }
            levels.parent = value.Scalar();
        } else if (key == "volume" || key == "lowpass") {
            float number = 0.0f;
            // YAML can spell infinity and not-a-number. The latter would slip through the range
            // tests below, because every comparison with it is false.
            if (!value.IsScalar() || !YAML::convert<float>::decode(value, number) ||
                !std::isfinite(number)) {
                error = here + ": " + key + " of group \"" + levels.group + "\" must be a number";
                return false;
            }
            if (key == "volume") {
                if (number < 0.0f || number > 1.0f) {
                    error = here + ": volume of group \"" + levels.group + "\" is " +
                            value.Scalar() + ", outside [0, 1]";
                    return false;
                }
                levels.volume = number;
            } else {
                if (number < kMinCutoff || number > kOpenLowpassCutoff) {
                    error = here + ": lowpass of group \"" + levels.group + "\" is " +
                            value.Scalar() + " Hz, outside [10, 22000]";
                    return false;
                }
                levels.lowpassCutoff = number;
            }
        } else {
            error = At(where, entry.first.Mark()) + ": unknown key \"" + key + "\" in group \"" +
                    levels.group + "\" (" + (allowParent ? "parent, " : "") + "volume, lowpass)";
            return false;
        }
    }
    return true;
}

// Works in three passes: read the groups, check that each parent exists, check that each chain
// reaches Master. Parents are looked up only after all groups are read, so a child may be listed
// before its parent.
bool ParseGroups(const YAML::Node& node, const std::string& where, AudioMixerDescription& out,
                 std::string& error) {
    if (!node.IsMap()) {
        error = At(where, node.Mark()) + ": \"groups\" must be a map of group names";
        return false;
    }
    // Runs parallel to out.groups, so that marks[i] still gives the position of group i for errors
    // in the later passes. Each insertion below must be made in both vectors.
    std::vector<YAML::Mark> marks;
    for (const auto& entry : node) {
        AudioMixerGroupLevels levels;
        levels.group = entry.first.Scalar();
        const bool duplicate =
            std::any_of(out.groups.begin(), out.groups.end(),
                        [&](const AudioMixerGroupLevels& g) { return g.group == levels.group; });
        if (!entry.first.IsScalar() || levels.group.empty() || duplicate) {
            error = At(where, entry.first.Mark()) + ": group name \"" + levels.group + "\" is " +
                    (duplicate ? "given twice" : "not a plain name");
            return false;
        }
        if (!ReadLevels(entry.second, true, where, levels, error)) return false;
        if (levels.group == kMaster) {
            if (!levels.parent.empty()) {
                error = At(where, entry.first.Mark()) + ": group \"Master\" cannot have a parent";
                return false;
            }
            // Master moves to the front wherever the file lists it, and the rest keep their order:
            // Sfx, Master, Music becomes Master, Sfx, Music.
            out.groups.insert(out.groups.begin(), levels);
            marks.insert(marks.begin(), entry.first.Mark());
        } else {
            if (levels.parent.empty()) levels.parent = kMaster;
            out.groups.push_back(levels);
            marks.push_back(entry.first.Mark());
        }
    }
    // Since Master is put in front when read, looking at the first group is enough to tell whether
    // it was given.
    if (out.groups.empty() || out.groups.front().group != kMaster) {
        error = At(where, node.Mark()) + ": the groups have no \"Master\"";
        return false;
    }
    const auto find = [&](const std::string& name) {
        return std::find_if(out.groups.begin(), out.groups.end(),
                            [&](const AudioMixerGroupLevels& g) { return g.group == name; });
    };
    // Must run before the ancestor check, which dereferences the result of `find` without testing
    // it. Both loops start at 1 because Master has no parent.
    for (std::size_t i = 1; i < out.groups.size(); ++i) {
        if (find(out.groups[i].parent) == out.groups.end()) {
            error = At(where, marks[i]) + ": group \"" + out.groups[i].group +
                    "\" has an unknown parent \"" + out.groups[i].parent + "\"";
            return false;
        }
    }
    for (std::size_t i = 1; i < out.groups.size(); ++i) {
        // Every chain must reach Master within as many steps as there are groups.
        std::string at = out.groups[i].group;
        std::size_t steps = 0;
        // A valid chain needs at most one step fewer than there are groups, so the limit only
        // stops cycles. With Master, A and B, where A and B name each other as parent, the walk
        // from A gives up after 4 steps, still not at Master.
        while (at != kMaster && steps <= out.groups.size()) {
            at = find(at)->parent;
            ++steps;
        }
        if (at != kMaster) {
            error =
                At(where, marks[i]) + ": group \"" + out.groups[i].group + "\" is its own ancestor";
            return false;
        }
    }
    return true;
}

bool ParseSnapshots(const YAML::Node& node, const std::string& where, AudioMixerDescription& out,
                    std::string& error) {
    if (!node.IsMap()) {
        error = At(where, node.Mark()) + ": \"snapshots\" must be a map of snapshot names";
        return false;
    }
    for (const auto& entry : node) {
        const std::string name = entry.first.Scalar();
        const bool duplicate = std::any_of(out.snapshots.begin(), out.snapshots.end(),
                                           [&](const auto& s) { return s.first == name; });
        if (!entry.first.IsScalar() || name.empty() || duplicate) {
            error = At(where, entry.first.Mark()) + ": snapshot name \"" + name + "\" is " +
                    (duplicate ? "given twice" : "not a plain name");
            return false;
        }
        // Starting from a copy of the file's groups fills in whatever the snapshot omits, whole
        // groups as well as single keys. A snapshot that sets only Master's volume to 0.4 keeps
        // Master's lowpass and all of Sfx as given under "groups".
        std::vector<AudioMixerGroupLevels> levels = out.groups;
        const YAML::Node& body = entry.second;
        if (!body.IsNull() && !body.IsMap()) {
            error = At(where, body.Mark()) + ": snapshot \"" + name +
                    "\" must be a map of group levels";
            return false;
        }
        if (body.IsMap()) {
            for (const auto& group : body) {
                const std::string groupName = group.first.Scalar();
                auto found = std::find_if(
                    levels.begin(), levels.end(),
                    [&](const AudioMixerGroupLevels& g) { return g.group == groupName; });
                if (found == levels.end()) {
                    error = At(where, group.first.Mark()) + ": snapshot \"" + name +
                            "\" names an unknown group \"" + groupName + "\"";
                    return false;
                }
                // Writes straight into this snapshot's copy, so the base groups and the other
                // snapshots are not touched.
                if (!ReadLevels(group.second, false, where, *found, error)) return false;
            }
        }
        out.snapshots.emplace_back(name, std::move(levels));
    }
    return true;
}

// Interpolates the logarithm, so equal steps of t are equal musical intervals: halfway from 200 to
// 800 Hz is 400 Hz, not 500. Both ends must be above zero.
float LerpCutoff(float from, float to, double t) {
    return static_cast<float>(std::exp(std::log(static_cast<double>(from)) * (1.0 - t) +
                                       std::log(static_cast<double>(to)) * t));
}

}  // namespace

bool AudioMixerDescription::Parse(const std::string& text, const std::string& where,
                                  AudioMixerDescription& out, std::string& error) {
    // Clears what an earlier parse left. After a failure `out` may hold some of the groups or
    // snapshots, so use it only when the result is true.
    out = AudioMixerDescription{};
    // yaml-cpp reports by exceptions; they stop here.
    try {
        const YAML::Node root = YAML::Load(text);
        if (!root.IsMap()) {
            error = where + ": a mixer file is a map with \"groups\" and \"snapshots\"";
            return false;
        }
        // Top-level keys are checked first, so a misspelt "snapshots" is reported and not taken
        // for a file without any.
        for (const auto& entry : root) {
            const std::string key = entry.first.Scalar();
            if (key != "groups" && key != "snapshots") {
                error = At(where, entry.first.Mark()) + ": unknown key \"" + key +
                        "\" (groups, snapshots)";
                return false;
            }
        }
        // `root` is const, so looking up a missing key gives a node that tests false and adds
        // nothing to the map.
        const YAML::Node groups = root["groups"];
        if (!groups) {
            error = where + ": the mixer file has no \"groups\"";
            return false;
        }
        // Groups come first whatever the file's order, because ParseSnapshots copies them and
        // matches names against them.
        if (!ParseGroups(groups, where, out, error)) return false;
        if (const YAML::Node snapshots = root["snapshots"]; snapshots) {
            if (!ParseSnapshots(snapshots, where, out, error)) return false;
        }
        return true;
    } catch (const YAML::Exception& e) {
        error = At(where, e.mark) + ": " + e.msg;
        return false;
    }
}

bool AudioMixerDescription::ReadFile(const std::string& file, AudioMixerDescription& out,
                                     std::string& error) {
    // A mixer file is a few lines; the limit keeps a wrong path from reading a disk image.
    constexpr std::size_t kMaxBytes = 1 << 20;
    std::string text;
    if (!ReadRegularFile(file, kMaxBytes, text, error)) return false;
    return Parse(text, file, out, error);
}

std::shared_ptr<AudioMixerSnapshot> AudioMixerSnapshot::Load(const std::string& fileAndName,
                                                             std::string& error) {
    // Splits at the last '#', so the path may contain one but the snapshot's name cannot:
    // "a#b/mixer.yaml#Paused" gives the file "a#b/mixer.yaml" and the name "Paused". A reference
    // ending in '#' has an empty name and is refused.
    const std::size_t hash = fileAndName.rfind('#');
    if (hash == std::string::npos || hash + 1 == fileAndName.size()) {
        error = fileAndName + ": a snapshot is named after '#', as in audio/mixer.yaml#Paused";
        return nullptr;
    }
    const std::string file = fileAndName.substr(0, hash);
    AudioMixerDescription description;
    // Each load reads and parses the whole file, even if another snapshot of it was loaded before.
    if (!AudioMixerDescription::ReadFile(file, description, error)) return nullptr;
    return FromDescription(description, std::string_view(fileAndName).substr(hash + 1), file,
                           error);
}

std::shared_ptr<AudioMixerSnapshot> AudioMixerSnapshot::FromDescription(
    const AudioMixerDescription& description, std::string_view name, const std::string& where,
    std::string& error) {
    for (const auto& [snapshotName, levels] : description.snapshots) {
        if (snapshotName != name) continue;
        auto snapshot = std::make_shared<AudioMixerSnapshot>();
        snapshot->name_ = snapshotName;
        // A copy, so the snapshot outlives the description, which is a local variable in Load.
        snapshot->groups_ = levels;
        return snapshot;
    }
    std::string names;
    for (const auto& snapshot : description.snapshots) {
        names += (names.empty() ? "" : ", ") + snapshot.first;
    }
    error = where + ": no snapshot \"" + std::string(name) +
            "\" (it has: " + (names.empty() ? "none" : names) + ")";
    return nullptr;
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
    if (AudioMixer* mixer = Audio::mixer()) mixer->TransitionTo(*this, seconds);
}

AudioMixer::AudioMixer() {
    // Index 0 has to exist from the start: GroupIndex falls back to it, and the walks up the tree
    // stop at it.
    groups_.push_back(Group{std::string(kMaster)});
}

// Returns the existing index for a known name, which keeps names unique; a new group hangs under
// Master until Configure gives it a parent.
std::size_t AudioMixer::AddGroup(const std::string& name) {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) return i;
    }
    groups_.push_back(Group{name});
    return groups_.size() - 1;
}

void AudioMixer::Configure(const std::vector<AudioMixerGroupLevels>& groups) {
    // All names are added before any parent is looked up; otherwise a parent listed after its
    // child would resolve to Master. It also means groups_ does not grow in the second loop, so
    // the reference held there stays valid.
    for (const AudioMixerGroupLevels& levels : groups) AddGroup(levels.group);
    for (const AudioMixerGroupLevels& levels : groups) {
        const std::size_t index = GroupIndex(levels.group);
        Group& group = groups_[index];
        group.volume = levels.volume;
        group.cutoff = levels.lowpassCutoff;
        // Takes the group out of a running transition, which would otherwise overwrite these
        // levels on the next Advance.
        group.blending = false;
        // Master's parent index stays 0 and is never followed.
        if (index == 0) continue;
        // A parent that would make the group its own ancestor is refused: it stays where it was.
        const std::size_t parent = GroupIndex(levels.parent);
        bool loops = false;
        // Climbs from the proposed parent to Master and looks for the group itself. If B is under
        // A, giving A the parent B walks B, then A, and is refused. The climb ends because the
        // links already in place hold no cycle.
        for (std::size_t at = parent; at != 0; at = groups_[at].parent) {
            if (at == index) {
                loops = true;
                break;
            }
        }
        if (!loops) group.parent = parent;
    }
}

bool AudioMixer::HasGroup(std::string_view group) const {
    return std::any_of(groups_.begin(), groups_.end(),
                       [&](const Group& g) { return g.name == group; });
}

std::vector<std::string> AudioMixer::groupNames() const {
    std::vector<std::string> names;
    for (const Group& group : groups_) names.push_back(group.name);
    return names;
}

std::size_t AudioMixer::GroupIndex(std::string_view group) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == group) return i;
    }
    return 0;
}

float AudioMixer::volume(std::string_view group) const {
    return groups_[GroupIndex(group)].volume;
}

float AudioMixer::lowpassCutoff(std::string_view group) const {
    return groups_[GroupIndex(group)].cutoff;
}

float AudioMixer::effectiveVolume(std::string_view group) const {
    return effectiveVolume(GroupIndex(group));
}

float AudioMixer::effectiveLowpassCutoff(std::string_view group) const {
    return effectiveLowpassCutoff(GroupIndex(group));
}

float AudioMixer::effectiveVolume(std::size_t index) const {
    // An index out of range counts as Master, just as an unknown name does.
    if (index >= groups_.size()) index = 0;
    float volume = groups_[index].volume;
    // The parent is fetched before its volume is applied, so Master's is included last: Sfx at 0.5
    // under Master at 0.4 gives 0.2. For Master itself the loop does not run.
    for (std::size_t at = index; at != 0;) {
        at = groups_[at].parent;
        volume *= groups_[at].volume;
    }
    return volume;
}

float AudioMixer::effectiveLowpassCutoff(std::size_t index) const {
    if (index >= groups_.size()) index = 0;
    float cutoff = groups_[index].cutoff;
    for (std::size_t at = index; at != 0;) {
        at = groups_[at].parent;
        // The lowest cutoff on the chain wins: Sfx at 5000 Hz under Master at 800 Hz gives 800.
        cutoff = std::min(cutoff, groups_[at].cutoff);
    }
    return cutoff;
}

void AudioMixer::SetVolume(std::string_view group, float volume) {
    // An unknown name resolves to Master, so the call then changes the level of every group.
    Group& g = groups_[GroupIndex(group)];
    g.volume = std::clamp(volume, 0.0f, 1.0f);
    // Without this the next Advance would replace the value just set. The transition goes on for
    // the other groups.
    g.blending = false;
}

void AudioMixer::SetLowpassCutoff(std::string_view group, float cutoff) {
    Group& g = groups_[GroupIndex(group)];
    // Keeps the cutoff in the range a mixer file may give, and so above zero for a later blend
    // from it.
    g.cutoff = std::clamp(cutoff, kMinCutoff, kOpenLowpassCutoff);
    g.blending = false;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    for (const AudioMixerGroupLevels& levels : snapshot.groups()) {
        if (!HasGroup(levels.group)) {
            // A group new to this mixer starts neutral and blends in like the others.
            AudioMixerGroupLevels added = levels;
            added.volume = 1.0f;
            added.lowpassCutoff = kOpenLowpassCutoff;
            // Gives the new group its place in the tree at neutral levels. It can reallocate
            // groups_, so the reference below is taken only afterwards.
            Configure({added});
        }
        Group& group = groups_[GroupIndex(levels.group)];
        group.blending = true;
        // The blend starts from the level reached so far, so a transition begun in the middle of
        // another does not make the sound jump.
        group.fromVolume = group.volume;
        group.fromCutoff = group.cutoff;
        group.toVolume = levels.volume;
        group.toCutoff = levels.lowpassCutoff;
    }
    snapshotName_ = snapshot.name();
    transitionElapsed_ = 0.0;
    // Negative times become 0, which also means "no transition" to inTransition(). Advance would
    // then do nothing, so the final levels are applied right here.
    transitionDuration_ = std::max(0.0, static_cast<double>(seconds));
    if (transitionDuration_ == 0.0) ApplyBlend(1.0);
}

void AudioMixer::Advance(float realSeconds) {
    // Besides saving work, this keeps the division below away from a zero duration.
    if (!inTransition()) return;
    transitionElapsed_ += std::max(0.0f, realSeconds);
    // Half a second into a 2 second transition t is 0.25. The cap makes a long frame that
    // overshoots land exactly on the end.
    ApplyBlend(std::min(1.0, transitionElapsed_ / transitionDuration_));
}

// Levels are computed from the stored start and end, not from the previous frame, so rounding does
// not build up: from volume 1 to 0.4, t = 0.5 gives 0.7.
void AudioMixer::ApplyBlend(double t) {
    for (Group& group : groups_) {
        if (!group.blending) continue;
        if (t >= 1.0) {
            // The targets are copied, not computed, because going through log and exp could miss
            // the cutoff by a rounding error.
            group.volume = group.toVolume;
            group.cutoff = group.toCutoff;
            group.blending = false;
            continue;
        }
        group.volume =
            static_cast<float>(group.fromVolume + (group.toVolume - group.fromVolume) * t);
        group.cutoff = LerpCutoff(group.fromCutoff, group.toCutoff, t);
    }
    // Ends the transition even if setters have released every group from it; a duration of 0 makes
    // inTransition() false.
    if (t >= 1.0) {
        transitionElapsed_ = 0.0;
        transitionDuration_ = 0.0;
    }
}

}  // namespace platform

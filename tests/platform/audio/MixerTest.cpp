/*
 * Exercises the mixer in three steps: parsing a mixer description with its error messages, loading
 * snapshots by path through the asset registry, and following the volumes and cutoffs of a mixer
 * through transitions. A description holds named lists of group levels, a snapshot is made from
 * one of them, and TransitionTo moves the mixer towards it while frames run. FindLevels is the
 * lookup shared by the tests that inspect such lists. The transition tests add the audio service
 * before they ask for its mixer, and take their target levels from the game's own mixer file.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "support/CaseName.h"

namespace platform {
namespace {

using test::kFrame;
using test::RunFor;

// Returns the first entry with that name, or null. The pointer aims into `groups`, so it must not
// outlive that vector or a change to its size.
const AudioMixerGroupLevels* FindLevels(const std::vector<AudioMixerGroupLevels>& groups,
                                        std::string_view name) {
    for (const auto& group : groups) {
        if (group.group == name) return &group;
    }
    return nullptr;
}

TEST(MixerFile, TheGameMixerHasItsGroupsAndSnapshots) {
    AudioMixerDescription mixer;
    std::string error;
    ASSERT_TRUE(AudioMixerDescription::ReadFile(std::string(TB_ASSET_DIR) + "/audio/mixer.yaml",
                                                mixer, error))
        << error;
    ASSERT_EQ(mixer.groups.size(), 3u);
    // Position matters for Master, which must be the first entry; its children are looked up by
    // name, so their order is free.
    EXPECT_EQ(mixer.groups[0].group, "Master");
    for (const char* child : {"Sfx", "Voice"}) {
        const auto* group = FindLevels(mixer.groups, child);
        ASSERT_NE(group, nullptr) << child;
        EXPECT_EQ(group->parent, "Master");
        EXPECT_FLOAT_EQ(group->volume, 1.0f);
    }
    auto paused = AudioMixerSnapshot::FromDescription(mixer, "Paused", "mixer.yaml", error);
    auto unpaused = AudioMixerSnapshot::FromDescription(mixer, "Unpaused", "mixer.yaml", error);
    ASSERT_TRUE(paused && unpaused) << error;
    const auto* master = FindLevels(paused->groups(), "Master");
    ASSERT_NE(master, nullptr);
    // Paused has room for tuning: a volume below 1 passes, and so does a cutoff between 600 and
    // 1000 Hz.
    EXPECT_LT(master->volume, 1.0f);
    EXPECT_NEAR(master->lowpassCutoff, 800.0f, 200.0f);
    // Unpaused has to be neutral in each group, full volume and open cutoff, or returning to it
    // would leave part of a pause audible.
    for (const auto& group : unpaused->groups()) {
        EXPECT_FLOAT_EQ(group.volume, 1.0f) << group.group;
        EXPECT_FLOAT_EQ(group.lowpassCutoff, kOpenLowpassCutoff) << group.group;
    }
}

// Quiet lists Master alone, yet its level list is complete: Music keeps 0.5 and Drums keeps 3000
// Hz from the groups section, and the parent links carry over as well.
TEST(MixerFile, SnapshotsFillUnlistedGroupsFromTheGroupLevels) {
    const std::string text = R"(
groups:
  Master: {}
  Music: {parent: Master, volume: 0.5}
  Drums: {parent: Music, lowpass: 3000}
snapshots:
  Quiet:
    Master: {volume: 0.2}
)";
    AudioMixerDescription mixer;
    std::string error;
    ASSERT_TRUE(AudioMixerDescription::Parse(text, "m.yaml", mixer, error)) << error;
    ASSERT_EQ(mixer.snapshots.size(), 1u);
    const auto& quiet = mixer.snapshots[0].second;
    EXPECT_FLOAT_EQ(FindLevels(quiet, "Master")->volume, 0.2f);
    EXPECT_FLOAT_EQ(FindLevels(quiet, "Music")->volume, 0.5f);
    EXPECT_FLOAT_EQ(FindLevels(quiet, "Drums")->lowpassCutoff, 3000.0f);
    EXPECT_EQ(FindLevels(quiet, "Drums")->parent, "Music");
}

// A mixer text that must fail to parse, and a fragment that its error has to contain.
struct BadMixer {
    const char* name;
    const char* text;
    const char* message;
};

class MixerFileErrors : public ::testing::TestWithParam<BadMixer> {};

TEST_P(MixerFileErrors, AreReportedWithTheirPlace) {
    AudioMixerDescription mixer;
    std::string error;
    EXPECT_FALSE(AudioMixerDescription::Parse(GetParam().text, "m.yaml", mixer, error));
    // Matching a fragment lets a row pin the place, the wording or both; the syntax row fixes just
    // the file and line.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MixerFileErrors,
    ::testing::Values(
        BadMixer{"syntax", "groups: {Master: [1, 2}\n", "m.yaml:1:"},
        BadMixer{"notAMap", "- Master\n", "m.yaml: a mixer file is a map"},
        BadMixer{"noGroups", "snapshots: {}\n", "m.yaml: the mixer file has no \"groups\""},
        BadMixer{"unknownTopKey", "groups: {Master: {}}\nbusses: {}\n",
                 "m.yaml:2:1: unknown key \"busses\""},
        BadMixer{"noMaster", "groups: {Sfx: {}}\n", "the groups have no \"Master\""},
        BadMixer{"masterParent", "groups: {Sfx: {}, Master: {parent: Sfx}}\n",
                 "group \"Master\" cannot have a parent"},
        BadMixer{"unknownParent", "groups:\n  Master: {}\n  Sfx: {parent: Bus}\n",
                 "m.yaml:3:3: group \"Sfx\" has an unknown parent \"Bus\""},
        BadMixer{"cycle", "groups:\n  Master: {}\n  A: {parent: B}\n  B: {parent: A}\n",
                 "group \"A\" is its own ancestor"},
        BadMixer{"volumeText", "groups:\n  Master: {volume: loud}\n",
                 "m.yaml:2:20: volume of group \"Master\" must be a number"},
        BadMixer{"volumeRange", "groups:\n  Master: {volume: 1.5}\n", "is 1.5, outside [0, 1]"},
        BadMixer{"lowpassRange", "groups:\n  Master: {lowpass: 5}\n",
                 "is 5 Hz, outside [10, 22000]"},
        BadMixer{"unknownLevel", "groups:\n  Master: {gain: 1}\n", "unknown key \"gain\" in group"},
        BadMixer{"duplicateGroup", "groups:\n  Master: {}\n  Master: {}\n", "Master"},
        BadMixer{"snapshotGroup",
                 "groups: {Master: {}}\nsnapshots:\n  Paused:\n    Sfx: {volume: 0}\n",
                 "m.yaml:4:5: snapshot \"Paused\" names an unknown group \"Sfx\""},
        BadMixer{
            "snapshotParent",
            "groups: {Master: {}, Sfx: {}}\nsnapshots:\n  Paused:\n    Sfx: {parent: Master}\n",
            "unknown key \"parent\" in group \"Sfx\" (volume, lowpass)"}),
    testsupport::CaseName{});

// Clears the asset cache before and after each test, so snapshots loaded here are not left in it
// for the tests that follow.
class SnapshotAssets : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        Assets::ClearCache();
    }
    void TearDown() override { Assets::ClearCache(); }
};

// The part before '#' names the file and the part after it the snapshot. name() gives just the
// second part, while path() gives the whole string.
TEST_F(SnapshotAssets, LoadByFileAndSnapshotName) {
    std::string error;
    auto paused = Assets::Load<AudioMixerSnapshot>("audio/mixer.yaml#Paused", error);
    ASSERT_TRUE(paused) << error;
    EXPECT_EQ(paused->name(), "Paused");
    EXPECT_EQ(paused->path(), "audio/mixer.yaml#Paused");
    auto unpaused = Assets::Load<AudioMixerSnapshot>("audio/mixer.yaml#Unpaused", error);
    ASSERT_TRUE(unpaused) << error;
    EXPECT_EQ(unpaused->name(), "Unpaused");
}

struct BadSnapshotPath {
    const char* name;
    const char* path;
    const char* message;
};

// The parameter comes from WithParamInterface because SnapshotAssets already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class SnapshotPathErrors : public SnapshotAssets,
                           public ::testing::WithParamInterface<BadSnapshotPath> {};

TEST_P(SnapshotPathErrors, Explain) {
    std::string error;
    EXPECT_FALSE(Assets::Load<AudioMixerSnapshot>(GetParam().path, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// A '#' with nothing after it is reported like a missing one, and an unknown snapshot name is
// answered with the names the file does have.
INSTANTIATE_TEST_SUITE_P(
    Paths, SnapshotPathErrors,
    ::testing::Values(
        BadSnapshotPath{"UnknownSnapshot", "audio/mixer.yaml#Loud",
                        "no snapshot \"Loud\" (it has: Paused, Unpaused)"},
        BadSnapshotPath{"NoHash", "audio/mixer.yaml", "a snapshot is named after '#'"},
        BadSnapshotPath{"EmptyName", "audio/mixer.yaml#", "a snapshot is named after '#'"},
        BadSnapshotPath{"MissingFile", "audio/nothing.yaml#Paused",
                        "asset file \"audio/nothing.yaml\" not found"}),
    testsupport::CaseName{});

// An application whose audio service set its mixer up from the game's mixer file.
class MixerTransitions : public SnapshotAssets {
protected:
    // The order matters: the base registers the asset types and clears the cache before anything
    // is loaded, and the mixer is fetched after the service that sets it up has been added.
    void SetUp() override {
        SnapshotAssets::SetUp();
        app.AddService<AudioService>();
        std::string error;
        paused = Assets::Load<AudioMixerSnapshot>("audio/mixer.yaml#Paused", error);
        unpaused = Assets::Load<AudioMixerSnapshot>("audio/mixer.yaml#Unpaused", error);
        ASSERT_TRUE(paused && unpaused) << error;
        mixer = Audio::mixer();
        ASSERT_NE(mixer, nullptr);
        target = FindLevels(paused->groups(), "Master");
    }

    Application app;
    std::shared_ptr<AudioMixerSnapshot> paused;
    std::shared_ptr<AudioMixerSnapshot> unpaused;
    AudioMixer* mixer = nullptr;
    // Master's levels in the Paused snapshot, the goal that the transitions are measured against.
    const AudioMixerGroupLevels* target = nullptr;
};

TEST_F(MixerTransitions, ReachTheSnapshotAfterItsTime) {
    ASSERT_TRUE(mixer->HasGroup("Sfx") && mixer->HasGroup("Voice"));
    EXPECT_FLOAT_EQ(mixer->effectiveVolume("Sfx"), 1.0f);

    paused->TransitionTo(0.5f);
    EXPECT_TRUE(mixer->inTransition());
    EXPECT_EQ(mixer->snapshotName(), "Paused");
    RunFor(app, 0.25);
    // Volume moves linearly from 1, so a target of 0.4 would put the halfway point at (1 + 0.4) /
    // 2 = 0.7.
    const float midway = (1.0f + target->volume) / 2.0f;
    EXPECT_NEAR(mixer->volume("Master"), midway, 0.02f);
    // The cutoff moves in pitch: halfway is the geometric mean.
    EXPECT_NEAR(mixer->lowpassCutoff("Master"),
                std::sqrt(kOpenLowpassCutoff * target->lowpassCutoff), 100.0f);
    RunFor(app, 0.25);
    EXPECT_FALSE(mixer->inTransition());
    EXPECT_FLOAT_EQ(mixer->volume("Master"), target->volume);
    // Sfx and Voice add no change of their own in this snapshot, so their effective levels come
    // out equal to Master's.
    EXPECT_FLOAT_EQ(mixer->effectiveVolume("Sfx"), target->volume);
    EXPECT_FLOAT_EQ(mixer->effectiveLowpassCutoff("Voice"), target->lowpassCutoff);

    // A time of zero applies the levels at once: no frame runs before the checks.
    unpaused->TransitionTo(0.0f);
    EXPECT_FLOAT_EQ(mixer->effectiveVolume("Voice"), 1.0f);
    EXPECT_FLOAT_EQ(mixer->effectiveLowpassCutoff("Sfx"), kOpenLowpassCutoff);
}

TEST_F(MixerTransitions, RunInRealTimeWhilePaused) {
    // Scaled time now stands still, so the transition has to follow unscaled time. RunFor counts
    // unscaled time too, which is why its loop still ends.
    Time::SetTimeScale(0.0f);
    paused->TransitionTo(0.1f);
    RunFor(app, 0.1);
    EXPECT_FLOAT_EQ(mixer->volume("Master"), target->volume);
}

TEST_F(MixerTransitions, ANewTransitionStartsFromTheCurrentLevels) {
    paused->TransitionTo(1.0f);
    RunFor(app, 0.5);
    const float reached = mixer->volume("Master");
    unpaused->TransitionTo(1.0f);
    app.RunFrame(kFrame);
    // One frame is 1/60 of a one-second transition and covers 1/60 of the way left: from 0.7 the
    // volume would go to 0.7 + 0.3 / 60 = 0.705. Starting from the full Paused level instead would
    // give a lower value.
    EXPECT_NEAR(mixer->volume("Master"), reached + (1.0f - reached) * kFrame, 1e-3f);
    RunFor(app, 1.0);
    EXPECT_FLOAT_EQ(mixer->volume("Master"), 1.0f);
}

TEST(Mixer, GroupsMultiplyVolumesAndTakeTheLowestCutoff) {
    AudioMixer mixer;
    // Each entry gives name, parent, volume and cutoff. With Master at 0.8 and 12000 Hz, Bumpers
    // gets 0.8 * 0.5 * 0.5 = 0.2 and the lowest of 12000, 5000 and 9000 Hz.
    mixer.Configure({{"Sfx", "Master", 0.5f, 5000.0f}, {"Bumpers", "Sfx", 0.5f, 9000.0f}});
    mixer.SetVolume("Master", 0.8f);
    mixer.SetLowpassCutoff("Master", 12000.0f);
    EXPECT_FLOAT_EQ(mixer.effectiveVolume("Bumpers"), 0.2f);
    EXPECT_FLOAT_EQ(mixer.effectiveLowpassCutoff("Bumpers"), 5000.0f);
    // Unknown groups read as Master.
    EXPECT_FLOAT_EQ(mixer.effectiveVolume("Nope"), 0.8f);
    // A parent that would close a loop is refused.
    mixer.Configure({{"Sfx", "Bumpers", 0.5f, 5000.0f}});
    // Bumpers already hangs under Sfx, so the new parent would close a loop. The unchanged 0.2
    // shows that the old link still holds, and that Configure keeps groups it does not list.
    EXPECT_FLOAT_EQ(mixer.effectiveVolume("Bumpers"), 0.2f);
}

TEST(Mixer, SnapshotsAddTheGroupsTheMixerLacks) {
    AudioMixerDescription description;
    std::string error;
    ASSERT_TRUE(AudioMixerDescription::Parse(
        "groups: {Master: {}, Music: {}}\nsnapshots: {Low: {Music: {volume: 0.25}}}\n", "m.yaml",
        description, error))
        << error;
    auto low = AudioMixerSnapshot::FromDescription(description, "Low", "m.yaml", error);
    ASSERT_TRUE(low) << error;
    AudioMixer mixer;
    // This mixer was never configured, so Music can come from the snapshot alone. Master stays at
    // 1, which makes the effective volume 1 * 0.25.
    mixer.TransitionTo(*low, 0.0f);
    EXPECT_TRUE(mixer.HasGroup("Music"));
    EXPECT_FLOAT_EQ(mixer.effectiveVolume("Music"), 0.25f);
}

}  // namespace
}  // namespace platform

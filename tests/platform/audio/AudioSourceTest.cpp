/*
 * Plays sounds through the silent backend, which needs no device, and checks when they start, stop
 * and appear in the play record. A source hands each sound to the audio service as a voice, and
 * running the application advances those voices by unscaled time, so a clip's end can be pinned to
 * a single frame. A play is recorded when its sound starts, not when it is asked for. The later
 * tests cover the limit on the record, an application with no audio service and the reasons for
 * falling back to silence.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/CaseName.h"

namespace platform {
namespace {

using test::kFrame;
using test::MakeClip;
using test::RunFor;

// A headless application with the silent backend and a half-second clip on a source.
class SilentAudio : public ::testing::Test {
protected:
    // The audio types are registered before the service and the source are created. The clip is
    // declared last but already exists here, because member initialisers run before the
    // constructor's body.
    SilentAudio() {
        RegisterAudioTypes();
        audio = &app.AddService<AudioService>();
        object = &app.scene().CreateObject("Bumper");
        object->transform().SetPosition({1.0f, 2.0f, 3.0f});
        source = object->AddComponent<AudioSource>();
        source->clip = clip;
    }

    Application app;
    AudioService* audio = nullptr;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip = MakeClip("bumper", 0.5);
};

TEST_F(SilentAudio, PlayRecordsAndEndsAfterTheClipLength) {
    // Moves the clock off its starting value, so that the recorded time is compared with a real
    // reading.
    app.RunFrame(kFrame);
    const double start = Time::unscaledTime();
    source->Play();
    ASSERT_EQ(Audio::RecordedPlays().size(), 1u);
    const PlayRecord& record = Audio::RecordedPlays()[0];
    EXPECT_EQ(record.clip, "bumper");
    EXPECT_EQ(record.source, "Bumper");
    EXPECT_DOUBLE_EQ(record.time, start);
    EXPECT_EQ(record.position, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(record.oneShot);

    RunFor(app, 0.5 - kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5 - kFrame, 1e-4);
    RunFor(app, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(SilentAudio, PlayAgainRestartsTheSound) {
    source->Play();
    RunFor(app, 0.3);
    source->Play();
    EXPECT_EQ(Audio::RecordedPlays().size(), 2u);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio->activeVoices(), 1);
    // The first play would have ended at 0.5 s; the restart runs to 0.8 s.
    RunFor(app, 0.4);
    EXPECT_TRUE(source->isPlaying());
    // This completes 0.5 s since the restart, the full clip length.
    RunFor(app, 0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudio, PlayDelayedStartsWhenItsDelayEnds) {
    const double start = Time::unscaledTime();
    source->PlayDelayed(0.25f);
    // A source waiting for its delay already counts as playing, although nothing is recorded until
    // the sound starts. The clip's 0.5 s are counted from that start, so the source stays busy for
    // 0.75 s in all.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(Audio::RecordedPlays().empty());
    RunFor(app, 0.25 - kFrame);
    EXPECT_TRUE(Audio::RecordedPlays().empty());
    RunFor(app, kFrame);
    ASSERT_EQ(Audio::RecordedPlays().size(), 1u);
    EXPECT_NEAR(Audio::RecordedPlays()[0].time - start, 0.25, 1e-6);
    RunFor(app, 0.5 - kFrame);
    EXPECT_TRUE(source->isPlaying());
    RunFor(app, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudio, OneShotsSoundBesideTheMainSound) {
    auto blip = MakeClip("score", 0.1);
    source->Play();
    // The source moves between the two plays, so the second record shows that a one-shot takes the
    // position at the time of its call.
    object->transform().SetPosition({-4.0f, 0.0f, 9.0f});
    source->PlayOneShot(blip, 0.5f);
    ASSERT_EQ(Audio::RecordedPlays().size(), 2u);
    const PlayRecord& record = Audio::RecordedPlays()[1];
    EXPECT_EQ(record.clip, "score");
    EXPECT_EQ(record.source, "Bumper");
    EXPECT_EQ(record.position, Vector3(-4.0f, 0.0f, 9.0f));
    EXPECT_TRUE(record.oneShot);
    EXPECT_EQ(audio->activeVoices(), 2);
    RunFor(app, 0.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio->activeVoices(), 1);
}

TEST_F(SilentAudio, PlayClipAtPointIsAnUnownedOneShot) {
    AudioSource::PlayClipAtPoint(clip, {0.0f, 5.0f, -2.0f}, 0.8f, "Voice");
    ASSERT_EQ(Audio::RecordedPlays().size(), 1u);
    const PlayRecord& record = Audio::RecordedPlays()[0];
    EXPECT_EQ(record.source, "");
    EXPECT_EQ(record.position, Vector3(0.0f, 5.0f, -2.0f));
    EXPECT_TRUE(record.oneShot);
    EXPECT_EQ(audio->activeVoices(), 1);
    RunFor(app, 0.5);
    EXPECT_EQ(audio->activeVoices(), 0);
    Audio::ClearRecordedPlays();
    EXPECT_TRUE(Audio::RecordedPlays().empty());
}

TEST_F(SilentAudio, StopEndsTheMainSoundAndItsOneShots) {
    source->Play();
    source->PlayOneShot(clip);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->activeVoices(), 0);
    // Stopping during the delay cancels the pending start. The record therefore stays at the two
    // earlier plays even after 0.2 s.
    source->PlayDelayed(0.1f);
    source->Stop();
    RunFor(app, 0.2);
    EXPECT_EQ(Audio::RecordedPlays().size(), 2u);
}

TEST_F(SilentAudio, LoopKeepsPlayingAndWrapsItsTime) {
    source->loop = true;
    source->Play();
    // Two full rounds of 0.5 s leave 0.2 s of the third.
    RunFor(app, 1.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-4);
    // Switching the loop off lets the current round finish.
    source->loop = false;
    // From 0.2 s the current round has 0.3 s left. This frame and the next wait add up to 0.3 s
    // less one frame, so the sound is still on, and one more frame ends it. Wrapping round does
    // not count as a new play.
    app.RunFrame(kFrame);
    RunFor(app, 0.3 - 2 * kFrame);
    EXPECT_TRUE(source->isPlaying());
    RunFor(app, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::RecordedPlays().size(), 1u);
}

// One pitch with the seconds the fixture's 0.5 s clip should last, which is the length divided by
// the pitch: 0.5 / 2 is 0.25 and 0.5 / 0.5 is 1.
struct PitchCase {
    const char* name;
    float pitch;
    double lasts;
};

class SilentAudioPitch : public SilentAudio, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(SilentAudioPitch, PitchScalesTheDuration) {
    source->pitch = GetParam().pitch;
    source->Play();
    RunFor(app, GetParam().lasts - kFrame);
    EXPECT_TRUE(source->isPlaying());
    RunFor(app, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, SilentAudioPitch,
                         ::testing::Values(PitchCase{"Normal", 1.0f, 0.5},
                                           PitchCase{"Double", 2.0f, 0.25},
                                           PitchCase{"Half", 0.5f, 1.0}),
                         testsupport::CaseName{});

TEST_F(SilentAudio, PauseHoldsTheSoundUntilUnPause) {
    source->Play();
    RunFor(app, 0.2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The pause outlasts the whole clip, so a sound that went on silently would be over by now.
    // The time stays at 0.2 s and the remaining 0.3 s play after UnPause.
    RunFor(app, 1.0);
    EXPECT_NEAR(source->time(), 0.2, 1e-4);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    RunFor(app, 0.3 - kFrame);
    EXPECT_TRUE(source->isPlaying());
    RunFor(app, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudio, TimeScaleDoesNotStopSounds) {
    Time::SetTimeScale(0.0f);
    source->Play();
    RunFor(app, 0.5);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudio, SetTimeMovesWithinTheClip) {
    source->Play();
    source->SetTime(0.4f);
    EXPECT_FLOAT_EQ(source->time(), 0.4f);
    RunFor(app, 0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudio, DisablingOrDestroyingTheSourceStopsIt) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->activeVoices(), 0);

    source->SetEnabled(true);
    source->Play();
    source->PlayOneShot(clip);
    // Both a main sound and a one-shot are running, and destroying the owner must end the two of
    // them. The count is taken after a frame has run.
    app.scene().Destroy(*object);
    app.RunFrame(kFrame);
    EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(SilentAudio, PlayOnAwakePlaysWhenEnabled) {
    SceneObject& lamp = app.scene().CreateObject("Lamp");
    // The object stays inactive while the clip and the flag are set, so both are in place when it
    // is activated. The sound then starts within SetActive, without waiting for a frame.
    lamp.SetActive(false);
    auto* hum = lamp.AddComponent<AudioSource>();
    hum->clip = clip;
    hum->playOnAwake = true;
    EXPECT_TRUE(Audio::RecordedPlays().empty());
    lamp.SetActive(true);
    ASSERT_EQ(Audio::RecordedPlays().size(), 1u);
    EXPECT_EQ(Audio::RecordedPlays()[0].source, "Lamp");
    EXPECT_TRUE(hum->isPlaying());
}

TEST_F(SilentAudio, InactiveSourcesDoNotPlay) {
    object->SetActive(false);
    LogCapture log;
    source->Play();
    EXPECT_TRUE(Audio::RecordedPlays().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "AudioSource on \"Bumper\": cannot play while disabled or inactive"));
}

TEST_F(SilentAudio, MissingClipWarnsOncePerSource) {
    source->clip.reset();
    LogCapture log;
    source->Play();
    source->Play();
    // A one-shot without a clip shares the single warning with the two calls above.
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(Audio::RecordedPlays().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on \"Bumper\": Play without a clip"));
}

TEST_F(SilentAudio, UnknownOutputGroupWarnsOnceAndPlaysOnMaster) {
    source->outputGroup = "Sfxx";
    LogCapture log;
    source->Play();
    source->Play();
    EXPECT_EQ(Audio::RecordedPlays().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown mixer group \"Sfxx\"; Master plays it"));
}

TEST_F(SilentAudio, ListenerFollowsItsTransform) {
    SceneObject& camera = app.scene().CreateObject("Main Camera");
    camera.AddComponent<AudioListener>();
    camera.transform().SetPosition({0.0f, 8.0f, -6.0f});
    app.RunFrame(kFrame);
    EXPECT_EQ(audio->listenerPosition(), Vector3(0.0f, 8.0f, -6.0f));
    camera.transform().SetPosition({1.0f, 1.0f, 1.0f});
    app.RunFrame(kFrame);
    EXPECT_EQ(audio->listenerPosition(), Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(SilentAudio, ClonesKeepTheSettingsButNotTheSound) {
    source->volume = 0.3f;
    source->outputGroup = "Sfx";
    source->spatialBlend = 1.0f;
    source->Play();
    SceneObject& copy = app.scene().Instantiate(*object);
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // This compares pointers, so the copy shares the clip itself and not just equal data.
    EXPECT_EQ(copied->clip, clip);
    EXPECT_FLOAT_EQ(copied->volume, 0.3f);
    EXPECT_EQ(copied->outputGroup, "Sfx");
    EXPECT_FLOAT_EQ(copied->spatialBlend, 1.0f);
    EXPECT_FALSE(copied->isPlaying());
}

TEST(AudioPlayLog, KeepsTheLatestPlaysInOrder) {
    RegisterAudioTypes();
    Application app;
    AudioOptions options;
    options.maxRecordedPlays = 4;
    AudioService& audio = app.AddService<AudioService>(options);
    for (int i = 0; i < 7; ++i) {
        // Formatted into a buffer: GCC 12 warns falsely (-Wrestrict) on "c" + std::to_string(i).
        char clip[16];
        std::snprintf(clip, sizeof clip, "c%d", i);
        AudioSource::PlayClipAtPoint(MakeClip(clip, 0.1), {0.0f, 0.0f, 0.0f});
    }
    ASSERT_GE(audio.plays().size(), 2u);
    ASSERT_LE(audio.plays().size(), 4u);
    // The limit is 4, but the log may keep fewer after dropping old entries, so the first
    // surviving play is worked out from the size. With 4 entries they are c3 to c6, with 2 they
    // are c5 and c6. At least two are needed for the order to mean anything.
    const std::size_t first = 7 - audio.plays().size();
    for (std::size_t i = 0; i < audio.plays().size(); ++i) {
        EXPECT_EQ(audio.plays()[i].clip.substr(1), std::to_string(first + i));
    }
}

TEST(AudioWithoutService, NothingPlaysAndNothingBreaks) {
    RegisterAudioTypes();
    Application app;
    auto* source = app.scene().CreateObject("Ball").AddComponent<AudioSource>();
    source->clip = MakeClip("ball_hit", 0.1);
    // Without the service both ways of playing do nothing, and the mixer is null, so code that
    // uses the mixer has to check for that.
    source->Play();
    AudioSource::PlayClipAtPoint(source->clip, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Audio::RecordedPlays().empty());
    EXPECT_EQ(Audio::mixer(), nullptr);
}

// One way to end up silent. The reason is the middle part of the expected warning and must match
// its wording.
struct SilentReasonCase {
    const char* name;
    bool headless;
    AudioOptions options;
    const char* reason;
};

class SilentBackendWarning : public ::testing::TestWithParam<SilentReasonCase> {};

TEST_P(SilentBackendWarning, OneWarningAndSoundsStillRecorded) {
    const SilentReasonCase& c = GetParam();
    RegisterAudioTypes();
    ApplicationOptions options;
    options.headless = c.headless;
    Application app(options);
    // The capture must exist before the service is added, because the service gives its warning
    // while choosing a backend. Started later, it would miss the one message this test is about.
    LogCapture log;
    AudioService& audio = app.AddService<AudioService>(c.options);
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(audio.backendName(), "silent");
    auto* source = app.scene().CreateObject("Flipper").AddComponent<AudioSource>();
    source->clip = MakeClip("flipper_up", 0.1);
    for (int i = 0; i < 3; ++i) {
        source->Play();
        // Waiting 0.2 s lets each 0.1 s sound finish before the next play.
        RunFor(app, 0.2);
    }
    EXPECT_EQ(audio.plays().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, std::string("Audio: ") + c.reason + ", sounds are silent"))
        << (log.entries().empty() ? "" : log.entries()[0].message);
}

AudioOptions WithDevice(std::string device, AudioBackendKind kind) {
    AudioOptions options;
    options.backend = kind;
    options.device = std::move(device);
    return options;
}

// The first case leaves the backend open, so the headless run decides. The second asks for silence
// in a run that is not headless. The third is headless too but names a backend and a device, and
// its reason is the failed device, so an explicit choice goes before the headless rule.
INSTANTIATE_TEST_SUITE_P(
    Reasons, SilentBackendWarning,
    ::testing::Values(SilentReasonCase{"headless", true, {}, "headless run"},
                      SilentReasonCase{"chosen", false, WithDevice("", AudioBackendKind::Silent),
                                       "the silent backend was chosen"},
                      SilentReasonCase{"noDevice", true,
                                       WithDevice("no such device", AudioBackendKind::OpenAL),
                                       "sound device \"no such device\" could not be opened"}),
    testsupport::CaseName{});

}  // namespace
}  // namespace platform

#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using test::kFrame;
using test::MakeClip;
using test::RunFor;

// The device backend on OpenAL's null output: everything is uploaded, placed and filtered for
// real, with nothing to hear. The play log and the timing are the silent backend's.
TEST(OpenAlBackend, PlaysPlacesAndStopsWithoutErrors) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    RegisterAudioTypes();
    Application app;
    LogCapture log;
    AudioOptions options;
    options.backend = AudioBackendKind::OpenAL;
    options.maxVoices = 2;
    AudioService& audio = app.AddService<AudioService>(options);
    if (audio.silent()) GTEST_SKIP() << "OpenAL's null output is not available here";
    EXPECT_EQ(audio.backendName(), "OpenAL");

    SceneObject& camera = app.scene().CreateObject("Main Camera");
    camera.AddComponent<AudioListener>();
    camera.transform().SetPosition({0.0f, 10.0f, -10.0f});
    SceneObject& bumper = app.scene().CreateObject("Bumper");
    auto* source = bumper.AddComponent<AudioSource>();
    source->clip = MakeClip("bumper", 0.3);
    source->spatialBlend = 1.0f;
    source->outputGroup = "Sfx";

    std::string error;
    auto stereo =
        AudioClip::Create("stereo", 44100, 2, std::vector<std::int16_t>(4410 * 2, 100), error);
    ASSERT_TRUE(stereo) << error;
    source->Play();
    source->PlayOneShot(stereo, 0.5f);
    // Beyond the two device voices: still timed and recorded, just unheard.
    AudioSource::PlayClipAtPoint(source->clip, {3.0f, 0.0f, 3.0f}, 1.0f, "Voice");
    EXPECT_EQ(audio.plays().size(), 3u);
    EXPECT_EQ(audio.activeVoices(), 3);

    std::string snapshotError;
    auto paused = Assets::Load<AudioMixerSnapshot>("audio/mixer.yaml#Paused", snapshotError);
    ASSERT_TRUE(paused) << snapshotError;
    paused->TransitionTo(0.1f);
    bumper.transform().SetPosition({2.0f, 0.0f, 1.0f});
    source->pitch = 1.5f;
    RunFor(app, 0.1);
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    source->UnPause();
    source->SetTime(0.1f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    RunFor(app, 0.4);
    EXPECT_EQ(audio.activeVoices(), 0);

    // Slots freed by stopped and finished sounds play again.
    source->loop = true;
    source->Play();
    app.scene().Destroy(bumper);
    RunFor(app, 0.1);
    EXPECT_EQ(audio.activeVoices(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.entries().front().message;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace platform

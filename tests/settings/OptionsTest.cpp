/*
 * Tests the smaller option components on a headless runtime: the frame rate and quality display,
 * stored toggles, the version label, shadow tint, house adverts and the zoom probe. Each test
 * builds the objects it needs in an empty scene, wires their public fields by hand and then runs
 * frames, because the components do their start-up work in the first frame. Time advances by a
 * fixed step per frame, which lets periods and delays be checked by counting frames. Options holds
 * the shared setup, and Adverts and ZoomProbe extend it with their own scenes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cameras/StandardCamera.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/ads/Advertising.h"
#include "platform/ads/HouseAdverts.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "settings/AdsLauncher.h"
#include "settings/SettingToggle.h"
#include "settings/ShadowTintData.h"
#include "settings/SwitchRenderMode.h"
#include "settings/TestRendered.h"
#include "settings/VersionScript.h"
#include "support/HeadlessRuntime.h"

namespace game {
namespace {

using platform::Text;

// A headless runtime on a fresh store.
class Options : public ::testing::Test {
protected:
    // The cleared store is saved straight away, so entries left on disk by an earlier test cannot
    // return when a test reopens the file.
    Options() : runtime_(testsupport::HeadlessOptions("options-test")) {
        RegisterGameTypes();
        platform::Settings::DeleteAll();
        platform::Settings::Save();
    }
    // Shader globals and the quality level are static state that outlives the runtime, so they are
    // put back here for the tests that follow.
    ~Options() override {
        platform::Shader::ResetGlobals();
        platform::QualitySettings::SetQualityLevel(3);
    }
    platform::Scene& scene() { return runtime_.scene(); }
    Text* Label(const char* name) { return scene().CreateObject(name).AddComponent<Text>(); }
    // Steps the app by a fixed time and not by the clock: 60 default frames make one second on any
    // machine. A larger value for seconds imitates a stall.
    void RunFrames(int frames, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) runtime_.app().RunFrame(seconds);
    }

    platform::Runtime runtime_;
};

// A period of half a second is 30 frames of 1/60 s, so each pass of the loop should see one new
// reading.
TEST_F(Options, FrameRateCounterShowsAboutSixtyEveryHalfSecond) {
    auto* mode = scene().CreateObject("Options").AddComponent<SwitchRenderMode>();
    mode->fpsText = Label("Fps");
    RunFrames(1);
    for (int period = 0; period < 4; ++period) {
        // Blanking the label forces the counter to write it again within the next 30 frames;
        // otherwise an old reading could pass.
        mode->fpsText->SetText("");
        RunFrames(30);
        // The tolerance is one frame more or less in a period: 29 frames in 0.5 s give 58, and 31
        // give 62.
        EXPECT_NEAR(mode->measuredFps(), 60, 2) << "period " << period;
        EXPECT_EQ(mode->fpsText->text, std::to_string(mode->measuredFps()));
    }
}

// The stall of 2 s spans four periods of 0.5 s, and each frame closes at most one of them. The
// three frames after it therefore close one period each, with a single frame counted: 1 / 0.5 s =
// 2.
TEST_F(Options, FrameRateAfterAStallCatchesUpOnePeriodPerFrame) {
    auto* mode = scene().CreateObject("Options").AddComponent<SwitchRenderMode>();
    mode->fpsText = Label("Fps");
    RunFrames(1);
    RunFrames(1, 2.0f);  // a stall of four periods
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        EXPECT_EQ(mode->fpsText->text, "2") << "frame " << i;
    }
}

// Setting a path changes every camera, while the label reports the path in effect on the first
// one. The two can differ, as the deferred case shows.
TEST_F(Options, RenderingPathTextShowsWhatTheFirstCameraReallyUses) {
    auto* camera = scene().CreateObject("Cam").AddComponent<platform::Camera>();
    auto* other = scene().CreateObject("Cam2").AddComponent<platform::Camera>();
    auto* mode = scene().CreateObject("Options").AddComponent<SwitchRenderMode>();
    mode->renderingPath = Label("Path");
    mode->qualityLevel = Label("Quality");
    RunFrames(1);
    EXPECT_EQ(mode->renderingPath->text, "Forward");
    mode->SetVertexLit();
    EXPECT_EQ(camera->renderingPath, platform::RenderingPath::VertexLit);
    EXPECT_EQ(other->renderingPath, platform::RenderingPath::VertexLit) << "every camera";
    EXPECT_EQ(mode->renderingPath->text, "VertexLit");
    mode->SetDeferredShading();
    // The camera keeps the path that was asked for; the fallback to forward shows in the label and
    // leaves this field alone.
    EXPECT_EQ(camera->renderingPath, platform::RenderingPath::DeferredShading);
    EXPECT_EQ(mode->renderingPath->text, "Forward") << "deferred falls back";
}

// Starts at level 0 explicitly, because the level is shared between tests.
TEST_F(Options, QualityStepsStopAtTheEndsOfTheList) {
    auto* mode = scene().CreateObject("Options").AddComponent<SwitchRenderMode>();
    mode->qualityLevel = Label("Quality");
    const auto& names = platform::QualitySettings::names();
    platform::QualitySettings::SetQualityLevel(0);
    RunFrames(1);
    EXPECT_EQ(mode->qualityLevel->text, names.front());
    mode->DecreaseQuality();
    EXPECT_EQ(mode->qualityLevel->text, names.front());
    // From level 0, size - 1 steps reach the last level, so this loop presses twice more than
    // needed to push against the end.
    for (std::size_t i = 0; i < names.size() + 1; ++i) mode->IncreaseQuality();
    EXPECT_EQ(mode->qualityLevel->text, names.back());
    mode->DecreaseQuality();
    // One step down must leave the last level at once, which shows that the two extra presses were
    // not stored up. The index needs at least two quality levels.
    EXPECT_EQ(mode->qualityLevel->text, names[names.size() - 2]);
}

// The panel is active when created; it is assigned before the first frame so that start-up can
// hide it.
TEST_F(Options, SwitchPanelStartsHiddenAndTogglesShownThenHidden) {
    platform::SceneObject& panel = scene().CreateObject("Panel");
    auto* mode = scene().CreateObject("Options").AddComponent<SwitchRenderMode>();
    mode->switchPanel = &panel;
    RunFrames(1);
    EXPECT_FALSE(panel.activeSelf());
    mode->ToggleSwitchPanel();
    EXPECT_TRUE(panel.activeSelf());
    mode->ToggleSwitchPanel();
    EXPECT_FALSE(panel.activeSelf());
}

// A toggle with a SettingToggle bound to its value change, as the options panel wires it.
struct BoundToggle {
    platform::Toggle* toggle;
    SettingToggle* setting;
};
// Builds both components on one object and names it after the key. The starting state matters to
// the callers: each passes the opposite of what the first frame should produce, so the change has
// to come from the setting.
BoundToggle MakeToggle(platform::Scene& scene, const std::string& key, bool startsOn) {
    platform::SceneObject& object = scene.CreateObject(key);
    BoundToggle made{object.AddComponent<platform::Toggle>(), object.AddComponent<SettingToggle>()};
    // Set before the listener is attached, so preparing the toggle stores nothing.
    made.toggle->isOn = startsOn;
    made.setting->settingKey = key;
    made.setting->toggle = made.toggle;
    // The lambda copies the component pointer out of made, so it stays usable after this function
    // returns its local struct.
    made.toggle->onValueChanged.AddListener(
        [setting = made.setting](bool value) { setting->OnValueChange(value); });
    return made;
}

// The toggle is built on while the store says 0, so the first frame must switch it off and also
// notify the listeners.
TEST_F(Options, ToggleStoredOffStartsOffAndSwitchingOnStoresOneAtOnce) {
    platform::Settings::SetInt("shakeAllowed", 0);
    bool heard = true;
    BoundToggle t = MakeToggle(scene(), "shakeAllowed", true);
    // heard begins as true, so it can turn false only if a listener call with the stored state
    // takes place.
    t.toggle->onValueChanged.AddListener([&heard](bool value) { heard = value; });
    RunFrames(1);
    EXPECT_FALSE(t.toggle->isOn);
    EXPECT_FALSE(heard) << "what the option drives hears the stored state";
    t.toggle->SetIsOn(true);
    EXPECT_EQ(platform::Settings::GetInt("shakeAllowed", -1), 1);
    // Durable without waiting for the periodic save: reopen the store.
    const std::string path = platform::Settings::Path();
    // Closing and opening the same path drops the values held in memory, so the read below has to
    // come from the file.
    platform::Settings::Close();
    platform::Settings::Open(path);
    EXPECT_EQ(platform::Settings::GetInt("shakeAllowed", -1), 1);
}

// A missing key counts as on. The toggle is built off, so start-up has to change it.
TEST_F(Options, ToggleNeverStoredStartsOn) {
    BoundToggle t = MakeToggle(scene(), "sound", false);
    RunFrames(1);
    EXPECT_TRUE(t.toggle->isOn);
    t.toggle->SetIsOn(false);
    // The -1 fallback separates a stored 0 from a key that was not written.
    EXPECT_EQ(platform::Settings::GetInt("sound", -1), 0);
}

// The version the project file declares: "project(tractorbeam VERSION x.y.z ...".
std::string ProjectVersion() {
    // TB_SOURCE_DIR is supplied by the build. A file that cannot be opened gives empty text, which
    // ends in the unknown result below and fails the comparison.
    std::ifstream file(std::string(TB_SOURCE_DIR) + "/../CMakeLists.txt");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::string mark = "project(tractorbeam VERSION ";
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) return "unknown";
    const std::size_t from = at + mark.size();
    // Takes the run of digits and dots after the mark: from 1.2.3 followed by a space it returns
    // 1.2.3. If the run reaches the end of the text, the count becomes very large and substr stops
    // at the end.
    return text.substr(from, text.find_first_not_of("0123456789.", from) - from);
}

// Two links are checked: the label against the running build, and the build against the project
// file, so a version changed in one place alone is noticed.
TEST_F(Options, VersionLabelShowsTheBuildVersion) {
    platform::SceneObject& object = scene().CreateObject("Version");
    auto* label = object.AddComponent<Text>();
    object.AddComponent<VersionScript>();
    RunFrames(1);
    EXPECT_EQ(label->text, "Version " + platform::Application::version());
    EXPECT_EQ(platform::Application::version(), ProjectVersion());
}

// Red and blue get different values, so swapped channels would be noticed.
TEST_F(Options, ShadowTintSetsTheGlobalShaderValues) {
    auto* tint = scene().CreateObject("Tint").AddComponent<ShadowTintData>();
    tint->shadowColor = {0.2f, 0.1f, 0.3f, 1.0f};
    tint->lightmapOpacity = 0.4f;
    RunFrames(1);
    const platform::Color c = platform::Shader::GetGlobalColor("_ShadowColor");
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    EXPECT_FLOAT_EQ(platform::Shader::GetGlobalFloat("_LightmapOpacity"), 0.4f);
}

// Adverts served by a house panel.
class Adverts : public Options {
protected:
    // The card is a child of the object with HouseAdverts, so hiding the card leaves the component
    // itself active and able to time and show the next advert. The card starts hidden, as no
    // advert is showing yet.
    Adverts() {
        platform::SceneObject& holder = scene().CreateObject("Adverts");
        panel = &scene().CreateObject("Card", &holder);
        ads = holder.AddComponent<platform::HouseAdverts>();
        ads->panel = panel;
        ads->titleText = scene().CreateObject("Title", panel).AddComponent<Text>();
        ads->bodyText = scene().CreateObject("Body", panel).AddComponent<Text>();
        // One second is 60 default frames, which the tests use to wait for the card to close.
        ads->showSeconds = 1.0f;
        panel->SetActive(false);
        launcher = scene().CreateObject("Launcher").AddComponent<AdsLauncher>();
    }
    platform::SceneObject* panel = nullptr;
    platform::HouseAdverts* ads = nullptr;
    AdsLauncher* launcher = nullptr;
};

// Two reasons for having nothing to show are tried: an empty list, and a disabled component that
// does have an advert. Both must be quiet, leaving the log empty.
TEST_F(Adverts, NothingReadyMeansNothingShownAndNothingReported) {
    platform::LogCapture log;
    launcher->ShowAd();
    EXPECT_FALSE(panel->activeSelf());
    ads->SetEnabled(false);
    ads->adverts = {{"Tip", "Hold a flipper up to catch the ball.", ""}};
    launcher->ShowAd();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(platform::Advertising::IsReady("elsewhere"));
    EXPECT_TRUE(log.entries().empty());
}

// The list is cycled in order. The advert tied to sumHS is passed over while that key is missing,
// giving Tip, Rule, then Tip again after the wrap, and Best once a score is stored.
TEST_F(Adverts, ShowsEachAdvertInTurnAndSkipsABestScoreNeverStored) {
    ads->adverts = {{"Tip", "Hold a flipper up to catch the ball.", ""},
                    {"Best", "Best score: {0}. Beat it!", "sumHS"},
                    {"Rule", "Knock all barriers down to light the craft.", ""}};
    launcher->ShowAd();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ads->titleText->text, "Tip");
    EXPECT_FALSE(platform::Advertising::IsReady()) << "one at a time";
    // A call while a card is up changes nothing, and it must not use up a turn either.
    launcher->ShowAd();
    EXPECT_EQ(ads->titleText->text, "Tip");

    // 70 frames are about 1.17 s, past the one second the card stays up.
    RunFrames(70);
    EXPECT_FALSE(panel->activeSelf()) << "hides itself";
    launcher->ShowAd();
    EXPECT_EQ(ads->titleText->text, "Rule") << "no best score yet";

    ads->Hide();
    platform::Settings::SetInt("sumHS", 12500);
    launcher->ShowAd();
    EXPECT_EQ(ads->titleText->text, "Tip");
    ads->Hide();
    launcher->ShowAd();
    // The stored number replaces the {0} in the advert's text.
    EXPECT_EQ(ads->bodyText->text, "Best score: 12500. Beat it!");
}

// The probe's object is a unit box; the main camera at the origin looks along +z.
class ZoomProbe : public Options {
protected:
    // The follow camera is disabled so that its own update neither moves the camera from the
    // origin nor changes newDistance; what the tests read there is then the probe's doing.
    ZoomProbe() {
        platform::SceneObject& cameraObject = scene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<platform::Camera>();
        follow = cameraObject.AddComponent<StandardCamera>();
        follow->SetEnabled(false);
        probeObject = &scene().CreateObject("Probe");
        auto* box = probeObject->AddComponent<platform::MeshRenderer>();
        platform::MeshShape shape;
        shape.primitive = platform::MeshPrimitive::Box;
        box->SetShape(shape);
        probe = probeObject->AddComponent<TestRendered>();
        probe->standardCamera = follow;
        // Counts calls instead of setting a flag, so that a second call is noticed.
        probe->zoomCompleteEvent.AddListener([this] { ++completions; });
    }
    void Place(const platform::Vector3& at) { probeObject->transform().SetPosition(at); }

    StandardCamera* follow = nullptr;
    platform::SceneObject* probeObject = nullptr;
    TestRendered* probe = nullptr;
    int completions = 0;
};

// At z = 5 the box is in front of the camera, so the probe stops in its first frame and the
// distance keeps its starting -10.
TEST_F(ZoomProbe, InViewAtOnceMeansNoZoomAndTheEventAfterTheDelay) {
    Place({0, 0, 5});
    RunFrames(1);
    EXPECT_FLOAT_EQ(follow->position.newDistance, -10.0f);
    EXPECT_TRUE(probe->stopped());
    // The delay is bracketed: after 116 frames, about 1.93 s, there is no event yet, and after 126
    // frames, 2.1 s, there is one.
    RunFrames(115);
    EXPECT_EQ(completions, 0);
    RunFrames(10);
    EXPECT_EQ(completions, 1);
    RunFrames(200);
    EXPECT_EQ(completions, 1) << "raised once";
}

// At z = -5 the box is behind the camera and out of view, so the distance drops by 0.04 each
// frame: after ten frames it is -10.4.
TEST_F(ZoomProbe, BacksAwayPerFrameUntilInViewAndNeverResumes) {
    Place({0, 0, -5});
    RunFrames(10);
    EXPECT_NEAR(follow->position.newDistance, -10.0f - 10 * 0.04f, 1e-4f);
    Place({0, 0, 5});
    RunFrames(1);
    EXPECT_TRUE(probe->stopped());
    const float stoppedAt = follow->position.newDistance;
    // Out of view once more: stopping is final, so the distance must not move again.
    Place({0, 0, -5});
    RunFrames(10);
    EXPECT_FLOAT_EQ(follow->position.newDistance, stoppedAt);
    // Together with the ten frames before, this passes the two-second delay. The event still comes
    // once, although the box is now out of view.
    RunFrames(130);
    EXPECT_EQ(completions, 1);
}

// The fixture's own probe is switched off before the first frame, because it shares the follow
// camera and could change the distance checked at the end.
TEST_F(ZoomProbe, WithoutARendererItStopsAndSaysSo) {
    platform::SceneObject& bare = scene().CreateObject("Bare");
    auto* lonely = bare.AddComponent<TestRendered>();
    lonely->standardCamera = follow;
    probeObject->SetActive(false);
    platform::LogCapture log;
    RunFrames(5);
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error, "TestRendered on \"Bare\": no renderer to probe"));
    // Without a renderer there is no way to tell when to stop, so the probe must not back away
    // even one step.
    EXPECT_FLOAT_EQ(follow->position.newDistance, -10.0f);
}

}  // namespace
}  // namespace game

/*
 * Checks four small menu components against the live services they drive: sound volume, quality
 * level, a visibility toggle and a quit button. Each test writes a stored value or builds a
 * control first, wakes the component through Make, then changes the control and reads the effect
 * back from the service, the store or the object's active state. The order matters, because the
 * components take their starting state from whatever is stored or set when they start.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "panels/QuitButtonScript.h"
#include "panels/ShowWhileOn.h"
#include "panels/SoundVolumeScript.h"
#include "panels/StoredQualityLevel.h"
#include "platform/audio/AudioService.h"
#include "platform/render/QualitySettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game::testing {
namespace {

class MenuPiecesTest : public PanelFixture {
protected:
    // Builds `T` on a template first, so its fields are set before it wakes.
    template <class T, class Setup>
    T& Make(const std::string& name, Setup&& setup) {
        platform::SceneObject& object = scene().CreateTemplate(name);
        T* component = object.AddComponent<T>();
        setup(*component);
        // Adopting under the canvas wakes the component, so a setup run after this line would be
        // too late for fields read on waking. Several tests check results straight after this
        // call, without running a frame.
        scene().Adopt(object, canvas);
        return *component;
    }
};

TEST_F(MenuPiecesTest, SoundVolumeStartsFromTheStoreAndStoresEveryChange) {
    platform::Settings::SetFloat("SoundVolume", 0.25f);
    auto* slider = MakePanel("Slider").AddComponent<platform::Slider>();
    Make<SoundVolumeScript>("Volume", [&](SoundVolumeScript& v) { v.slider = slider; });
    Frames(1);
    platform::AudioService* audio = platform::Audio::service();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.25f);
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.8f);
    EXPECT_FLOAT_EQ(platform::Settings::GetFloat("SoundVolume"), 0.8f);

    // Volume is still 0.8 here, so reading 1.0 below proves that the second component applied the
    // clamped 7.0 at its start.
    platform::Settings::SetFloat("SoundVolume", 7.0f);
    auto* other = MakePanel("Other").AddComponent<platform::Slider>();
    Make<SoundVolumeScript>("Damaged", [&](SoundVolumeScript& v) { v.slider = other; });
    Frames(1);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 1.0f) << "a stored value out of range is clamped";
}

TEST_F(MenuPiecesTest, QualityLevelComesBackFromTheStoreAndChangesAreStored) {
    const int count = static_cast<int>(platform::QualitySettings::names().size());
    ASSERT_GE(count, 2);
    platform::Settings::SetInt("QualityLevel", 0);
    Make<StoredQualityLevel>("Quality", [](StoredQualityLevel&) {});
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), 0);
    platform::QualitySettings::IncreaseLevel();
    Frames(1);
    EXPECT_EQ(platform::Settings::GetInt("QualityLevel"), 1);

    // Valid levels run from 0 to count - 1, so count + 5 lies past the end. The level stays at 1,
    // where the increase above left it, and is not clamped to the last one.
    platform::Settings::SetInt("QualityLevel", count + 5);
    Make<StoredQualityLevel>("Odd", [](StoredQualityLevel&) {});
    EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), 1) << "an unknown level is ignored";
}

TEST_F(MenuPiecesTest, ShowWhileOnFollowsItsToggleFromTheStart) {
    auto* toggle = MakePanel("Toggle").AddComponent<platform::Toggle>();
    toggle->isOn = false;
    ShowWhileOn& counter = Make<ShowWhileOn>("Counter", [&](ShowWhileOn& s) { s.toggle = toggle; });
    EXPECT_FALSE(counter.object().activeSelf());
    // The component has switched off its own object by now, so it must hear the toggle while
    // inactive or it could not show itself again.
    toggle->SetIsOn(true);
    EXPECT_TRUE(counter.object().activeSelf());
    toggle->SetIsOn(false);
    EXPECT_FALSE(counter.object().activeSelf());
}

TEST_F(MenuPiecesTest, QuitButtonQuitsWherePlatformsCan) {
    QuitButtonScript& quit = Make<QuitButtonScript>("Quit", [](QuitButtonScript&) {});
    EXPECT_EQ(quit.object().activeSelf(), platform::Application::canQuit());
    quit.Quit();
    EXPECT_TRUE(runtime_.app().quitRequested());
}

}  // namespace
}  // namespace game::testing

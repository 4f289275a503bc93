/*
 * Checks the input service beyond plain key reads: passing pause, focus, resize and quit on,
 * collecting typed text, pressing buttons by name and setting itself up. Scripted events take
 * effect when a frame runs, and the tests then read Input, Screen, the application or a probe
 * component that records callbacks. The setup tests build their own Application because they need
 * options or a second service that the shared fixture does not offer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InputTestSupport.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

namespace platform {
namespace {

using testing::InputFixture;

// Records the callbacks in order, so a test compares the whole history and notices a repeated or
// missing call.
class AppEventProbe : public Component {
public:
    static constexpr std::string_view kTypeName = "InputAppEventProbe";
    static void Reflect(TypeBuilder<AppEventProbe>&) {}

    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focuses.push_back(focused); }

    std::vector<bool> pauses;
    std::vector<bool> focuses;
};

class AppEvents : public InputFixture {
protected:
    AppEvents() : probe_(*app_.scene().CreateObject("Probe").AddComponent<AppEventProbe>()) {}
    // The Screen size is static state that outlives the fixture, so the size read at construction
    // is put back for later tests.
    ~AppEvents() override { Screen::SetSize(width_, height_); }

    // Refers to a component inside app_, a base class member, which is destroyed after the members
    // here.
    AppEventProbe& probe_;
    int width_ = Screen::width();
    int height_ = Screen::height();
};

// Going to the background or losing focus drops what is held: its key-ups never arrive.
TEST_F(AppEvents, PauseAndFocusReachComponentsAndReleaseHeldInput) {
    script().PressKey(Key::Space);
    script().BeginTouch(1, {10.0f, 10.0f});
    Frame();
    script().Pause(true);
    Frame();
    EXPECT_EQ(probe_.pauses, std::vector<bool>{true});
    // No release was scripted: the pause itself gives the up edge, and the touch is listed once
    // more as Canceled.
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

    script().Pause(false);
    // The pause let go of the key, so this is a fresh press with its own down edge.
    script().PressKey(Key::Space);
    Frame();
    EXPECT_EQ(probe_.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));

    script().Focus(false);
    Frame();
    EXPECT_EQ(probe_.focuses, std::vector<bool>{false});
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    script().Focus(true);
    Frame();
    EXPECT_EQ(probe_.focuses, (std::vector<bool>{false, true}));
}

TEST_F(AppEvents, QuitAndResizeReachTheApplicationAndScreen) {
    script().Resize(1024, 600);
    Frame();
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_FALSE(app_.quitRequested());
    script().RequestQuit();
    Frame();
    EXPECT_TRUE(app_.quitRequested());
}

using TextInput = InputFixture;

// Text and editing keys are joined in the order they came: backspace adds \b and return adds \n,
// while \xc3\xa9 is one UTF-8 character in two bytes. The string covers a single frame, so the
// next one reads empty.
TEST_F(TextInput, InputStringHoldsThisFramesTextWithEditingKeys) {
    script().Type("h\xc3\xa9");
    script().TapKey(Key::Backspace);
    script().Type("!");
    script().TapKey(Key::Return);
    Frame();
    EXPECT_EQ(Input::inputString(), "h\xc3\xa9\b!\n");
    Frame();
    EXPECT_EQ(Input::inputString(), "");

    EXPECT_FALSE(Input::textInputActive());
    Input::StartTextInput();
    EXPECT_TRUE(Input::textInputActive());
    Input::StopTextInput();
    EXPECT_FALSE(Input::textInputActive());
}

using Scripting = InputFixture;

// The script presses the first control bound to "right", which is right shift. A name with no
// control to press, whether it is an axis or unknown, returns false and logs an error.
TEST_F(Scripting, ButtonsArePressedByNameThroughTheirFirstControl) {
    ASSERT_TRUE(script().PressButton("right"));
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::RightShift));
    EXPECT_TRUE(Input::GetButtonDown("right"));
    ASSERT_TRUE(script().ReleaseButton("right"));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("right"));

    LogCapture log;
    EXPECT_FALSE(script().PressButton("Mouse X"));
    EXPECT_FALSE(script().PressButton("nope"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(InputServiceSetup, MissingMapFileLogsAndUsesTheBuiltInBindings) {
    Application app;
    LogCapture log;
    InputServiceOptions options;
    options.mapPath = "input/missing.yaml";
    InputService& service = app.AddService<InputService>(options);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "input/missing.yaml was not found"));
    EXPECT_EQ(service.map().axes(), InputMap::BuiltIn().axes());
}

TEST(InputServiceSetup, HeadlessApplicationsNeverStartSdl) {
    Application app;
    EXPECT_FALSE(app.AddService<InputService>().usesSdl());
}

// Both sources feed one state: scripted input still works beside a live SDL event pump.
TEST(InputServiceSetup, SdlBackendPumpsBesideScriptedInput) {
    Application app;
    InputServiceOptions options;
    options.backend = InputServiceOptions::Backend::Sdl;
    InputService& service = app.AddService<InputService>(options);
    ASSERT_TRUE(service.usesSdl());
    service.scripted().PressKey(Key::Escape);
    app.RunFrame(testing::kFrame);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    // This frame pumps SDL again with nothing new scripted; the key must stay held and lose only
    // its down edge.
    app.RunFrame(testing::kFrame);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

// The newest live service answers; when it goes, the one before answers again.
TEST(InputServiceSetup, NewestLiveServiceIsTheOneRead) {
    Application outer;
    InputService& first = outer.AddService<InputService>();
    first.scripted().PressKey(Key::A);
    outer.RunFrame(testing::kFrame);
    {
        Application inner;
        inner.AddService<InputService>();
        EXPECT_FALSE(Input::GetKey(Key::A));
    }
    // No frame runs after the inner application is gone: the outer service still holds the state
    // of its last one.
    EXPECT_TRUE(Input::GetKey(Key::A));
}

}  // namespace
}  // namespace platform

/*
 * Checks that named buttons, keys, mouse and pad controls and axes report the right values frame
 * by frame. A test scripts events through script(), runs Frame(), and then reads the static Input
 * calls. Expected axis values rest on the fixture's step of 1/60 s and on the default map, except
 * where a test installs its own through service_.SetMap. Undefined names are read both through the
 * silent checked calls and through the plain ones that log. The last three tests use no fixture:
 * one reads Input with no service, two convert key and control names both ways.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputMap.h"

namespace platform {
namespace {

using testing::InputFixture;

// What the script does to the space key before a step's frame runs; Tap is a press and a release
// inside one frame.
enum class Action { None, Press, Release, Tap };

// One frame of the sequence: the scripted action and the three answers expected after it. The
// button and its key are checked against the same values.
struct EdgeStep {
    Action action;
    bool held;
    bool down;
    bool up;
};

using ButtonEdges = InputFixture;

// Each edge holds for exactly the frame it happened in; a tap inside one frame shows both.
TEST_F(ButtonEdges, NamedButtonAndKeyFollowPressesFrameByFrame) {
    // The press gives held and down, the next two frames only held, the release only up. For the
    // tap, held is false because the key is already up when the frame is read, yet both edges are
    // true.
    const std::vector<EdgeStep> steps{
        {Action::Press, true, true, false},  {Action::None, true, false, false},
        {Action::None, true, false, false},  {Action::Release, false, false, true},
        {Action::None, false, false, false}, {Action::Tap, false, true, true},
        {Action::None, false, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i].action) {
            case Action::None:
                break;
            case Action::Press:
                script().PressKey(Key::Space);
                break;
            case Action::Release:
                script().ReleaseKey(Key::Space);
                break;
            case Action::Tap:
                script().TapKey(Key::Space);
                break;
        }
        // Runs for None too: that frame is what clears the edges of the step before.
        Frame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(Input::GetButton("Fire1"), steps[i].held);
        EXPECT_EQ(Input::GetButtonDown("Fire1"), steps[i].down);
        EXPECT_EQ(Input::GetButtonUp("Fire1"), steps[i].up);
        EXPECT_EQ(Input::GetKey(Key::Space), steps[i].held);
        EXPECT_EQ(Input::GetKeyDown(Key::Space), steps[i].down);
        EXPECT_EQ(Input::GetKeyUp(Key::Space), steps[i].up);
    }
}

// A button bound to several controls goes down once and up once, however they overlap.
TEST_F(ButtonEdges, OverlappingControlsOfOneButtonMakeOneDownAndOneUp) {
    script().PressKey(Key::LeftCtrl);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    // Left ctrl already holds Fire1, so space gives the button no second down edge, although the
    // key has its own.
    script().PressKey(Key::Space);
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    // Space still holds the button, so losing one of its two controls is not an up edge.
    script().ReleaseKey(Key::LeftCtrl);
    Frame();
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    script().ReleaseKey(Key::Space);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
}

// The device's back key arrives as Escape; quitting counts its down edges.
TEST_F(ButtonEdges, EscapeGoesDownForOneFrameWhileHeld) {
    script().PressKey(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    Frame(3);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    // Held before and after this frame, the key still gets a new down edge because it was released
    // in between. Comparing only the state at the two frame ends would miss it.
    script().ReleaseKey(Key::Escape);
    script().PressKey(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST_F(ButtonEdges, MouseAndPadButtonsDriveTheirNamedButtons) {
    script().PressMouseButton(1);
    script().PressPadButton(PadButton::A);
    script().PressPadButton(PadButton::RightShoulder);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButton("right"));
    EXPECT_FALSE(Input::GetButton("left"));
    // Valid numbers run from 0 to kMouseButtonCount - 1; one outside that range reads as not
    // pressed.
    EXPECT_FALSE(Input::GetMouseButton(kMouseButtonCount));
    EXPECT_FALSE(Input::GetMouseButton(-1));
}

// The flipper buttons as the default map binds them.
TEST_F(ButtonEdges, FlipperButtonsAnswerToTheirKeys) {
    const struct {
        Key key;
        const char* button;
    } cases[] = {
        {Key::LeftShift, "left"},  {Key::Z, "left"},        {Key::RightShift, "right"},
        {Key::Slash, "right"},     {Key::M, "right"},       {Key::Return, "Fire1"},
        {Key::DownArrow, "Fire1"}, {Key::LeftAlt, "Fire2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)) + " -> " + c.button);
        script().PressKey(c.key);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        // The key must be up before the next case because several keys share a button: with left
        // shift still held, pressing Z would give "left" no new down edge.
        script().ReleaseKey(c.key);
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(c.button));
    }
}

using Axes = InputFixture;

// A rate of 3 over 1/60 s is 0.05 a frame, so rising frame 7 expects 0.35 and falling frame 7
// expects 0.65.
TEST_F(Axes, KeyAxisRisesOverOneOverSensitivityAndFallsWithGravity) {
    // Horizontal on the keys: sensitivity 3 and gravity 3, so 1/3 s (20 frames) each way.
    script().PressKey(Key::D);
    // Five frames more than the rise needs show that the value stops at 1 instead of going on to
    // 1.25.
    for (int frame = 1; frame <= 25; ++frame) {
        Frame();
        SCOPED_TRACE("rising frame " + std::to_string(frame));
        EXPECT_NEAR(Input::GetAxis("Horizontal"), std::min(1.0f, frame * 0.05f), 1e-5f);
        // The raw value skips the easing: it is full from the first frame of the press and 0 from
        // the first frame after the release.
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    }
    script().ReleaseKey(Key::D);
    for (int frame = 1; frame <= 25; ++frame) {
        Frame();
        SCOPED_TRACE("falling frame " + std::to_string(frame));
        EXPECT_NEAR(Input::GetAxis("Horizontal"), std::max(0.0f, 1.0f - frame * 0.05f), 1e-5f);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    }
}

// Smoothing advances once per frame whether or not anybody reads the axis.
TEST_F(Axes, SmoothingKeepsTimeAcrossFramesNobodyRead) {
    script().PressKey(Key::A);
    Frame(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-5f);
    // A second read in the same frame must not advance the easing.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-5f);
    script().ReleaseKey(Key::A);
    // Four frames of gravity bring -0.5 back by 4 * 0.05 to -0.3, with only the last of them read.
    Frame(4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
}

// Input eases in real time, so the pause (time scale 0) does not freeze it.
TEST_F(Axes, SmoothingRunsAtTimeScaleZero) {
    // Steps taken from scaled time would all be 0 and leave the axis at 0; ten real steps of 0.05
    // give 0.5.
    Time::SetTimeScale(0.0f);
    script().PressKey(Key::W);
    Frame(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-5f);
}

// One setting to try: the axis is built from sensitivity, dead and invert, the held keys go down
// together, and the value is read after the given number of frames.
struct KeyAxisCase {
    const char* label;
    float sensitivity;
    float dead;
    bool invert;
    std::vector<Key> held;
    int frames;
    float expected;
};

// Builds a key axis with D as positive and A as negative. Gravity is fixed at 3, so the fall takes
// 0.05 a frame whatever the sensitivity; fields not set here keep the defaults of the type.
InputAxis KeyAxis(float sensitivity, float dead, bool snap, bool invert) {
    InputAxis axis = InputAxis::Defaults(AxisType::Button);
    axis.name = "Test";
    axis.positive = {InputControl::Of(Key::D)};
    axis.negative = {InputControl::Of(Key::A)};
    axis.sensitivity = sensitivity;
    axis.gravity = 3.0f;
    axis.dead = dead;
    axis.snap = snap;
    axis.invert = invert;
    return axis;
}

// Each case installs a map holding only the Test axis. With a dead zone of 0.08, frame 1 is at
// 0.05 and reads 0, while frame 2 reads the plain 0.1: key values are not rescaled past the dead
// zone as stick values are.
TEST_F(Axes, KeyAxisSettingsShapeTheValue) {
    const std::vector<KeyAxisCase> cases{
        {"sensitivity 6 reaches 1 in 10 frames", 6.0f, 0.001f, false, {Key::D}, 10, 1.0f},
        {"sensitivity 6 is halfway after 5 frames", 6.0f, 0.001f, false, {Key::D}, 5, 0.5f},
        {"dead zone hides a value below it", 3.0f, 0.08f, false, {Key::D}, 1, 0.0f},
        {"dead zone passes a value above it", 3.0f, 0.08f, false, {Key::D}, 2, 0.1f},
        {"invert negates", 3.0f, 0.001f, true, {Key::D}, 4, -0.2f},
        {"negative keys push below zero", 3.0f, 0.001f, false, {Key::A}, 4, -0.2f},
        {"both directions cancel", 3.0f, 0.001f, false, {Key::A, Key::D}, 5, 0.0f},
    };
    for (const KeyAxisCase& c : cases) {
        SCOPED_TRACE(c.label);
        InputMap map;
        map.Add(KeyAxis(c.sensitivity, c.dead, false, c.invert));
        service_.SetMap(std::move(map));
        for (Key key : c.held) script().PressKey(key);
        Frame(c.frames);
        EXPECT_NEAR(Input::GetAxis("Test"), c.expected, 1e-5f);
        for (Key key : c.held) script().ReleaseKey(key);
        // A fall from 1 takes 20 frames at gravity 3, so 60 leave no value behind for the next
        // case.
        Frame(60);
    }
}

// Switching from full right to left: snap restarts from 0, without it the value travels back.
TEST_F(Axes, SnapJumpsToZeroWhenTheOppositeKeyIsPressed) {
    // One frame after the switch, snap expects 0 - 0.05 = -0.05; without it the value is still on
    // its way down at 1 - 0.05 = 0.95.
    const struct {
        bool snap;
        float expected;
    } cases[] = {{true, -0.05f}, {false, 0.95f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snap ? "snap" : "no snap");
        InputMap map;
        map.Add(KeyAxis(3.0f, 0.001f, c.snap, false));
        service_.SetMap(std::move(map));
        script().PressKey(Key::D);
        Frame(20);
        ASSERT_NEAR(Input::GetAxis("Test"), 1.0f, 1e-5f);
        script().ReleaseKey(Key::D);
        // Release and press fall in the same frame, so no frame of gravity comes between the two
        // directions.
        script().PressKey(Key::A);
        Frame();
        EXPECT_NEAR(Input::GetAxis("Test"), c.expected, 1e-5f);
        script().ReleaseKey(Key::A);
        Frame(60);
    }
}

TEST_F(Axes, MouseAxesAreThisFramesMovementTimesSensitivity) {
    // This move and its frame set the starting point, so the movement below is measured from (100,
    // 100).
    script().MoveMouse({100.0f, 100.0f});
    Frame();
    script().MoveMouse({104.0f, 98.0f});
    // Moves within a frame add up: (100, 100) to (110, 95) is (10, -5). The axes read a tenth of
    // that, 1.0 and -0.5, and the scroll of 2 reads 0.2.
    script().MoveMouse({110.0f, 95.0f});
    script().Scroll({0.0f, 2.0f});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector2(110.0f, 95.0f));
    EXPECT_EQ(Input::mouseDelta(), Vector2(10.0f, -5.0f));
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -0.5f, 1e-6f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.0f, 2.0f));
    // A frame without events clears movement and scroll but keeps the position.
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector2(110.0f, 95.0f));
}

// A stick value past the dead zone is stretched back over the full range. The numbers fit a dead
// zone of 0.19: (0.595 - 0.19) / (1 - 0.19) = 0.5. Smoothed and raw reads agree after a single
// frame because the stick is not eased.
TEST_F(Axes, StickIsRescaledPastItsDeadZoneAndTheStrongestEntryWins) {
    const struct {
        const char* label;
        PadAxis axis;
        float stick;
        const char* name;
        float expected;
    } cases[] = {
        {"inside the dead zone", PadAxis::LeftX, 0.15f, "Horizontal", 0.0f},
        {"rescaled past it", PadAxis::LeftX, 0.595f, "Horizontal", 0.5f},
        {"full left", PadAxis::LeftX, -1.0f, "Horizontal", -1.0f},
        {"pads report down as +y", PadAxis::LeftY, 1.0f, "Vertical", -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        script().SetPadAxis(c.axis, c.stick);
        Frame();
        EXPECT_NEAR(Input::GetAxis(c.name), c.expected, 1e-5f);
        EXPECT_NEAR(Input::GetAxisRaw(c.name), c.expected, 1e-5f);
        script().SetPadAxis(c.axis, 0.0f);
        Frame();
    }
    // The stick leans a little left while the key holds right: the key is stronger.
    script().SetPadAxis(PadAxis::LeftX, -0.3f);
    script().PressKey(Key::RightArrow);
    Frame();
    // The value furthest from 0 answers. After one frame the key has eased only to 0.05, so the
    // stick still wins with -(0.3 - 0.19) / 0.81 = -0.1358.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.1358f, 1e-4f);
    // With 19 more frames the key reaches 20 * 0.05 = 1 and takes over from the stick.
    Frame(19);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-5f);
}

using UndefinedNames = InputFixture;

// Names must match exactly, so "Fire 1" and "fire1" are unknown. "Fire1" is defined but not
// pressed and gives 0 rather than nullopt, which is how a caller tells the two apart.
TEST_F(UndefinedNames, CheckedFormsReturnNothingAndStaySilent) {
    LogCapture log;
    EXPECT_EQ(Input::TryGetAxis("Fire 1"), std::nullopt);
    EXPECT_EQ(Input::TryGetAxisRaw(""), std::nullopt);
    EXPECT_FALSE(Input::HasAxis("fire1"));
    EXPECT_TRUE(Input::HasAxis("Fire1"));
    EXPECT_EQ(Input::TryGetAxisRaw("Fire1"), 0.0f);
    EXPECT_TRUE(log.entries().empty());
}

// The return value alone cannot show that a name is missing, so the log has to. Repeats are not
// suppressed: two axis reads give two errors, three button reads give three.
TEST_F(UndefinedNames, PlainFormsLogAnErrorOnEveryCallAndReadZero) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Zoom"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Zoom"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Input Axis Zoom is not setup."));
    log.Clear();
    EXPECT_FALSE(Input::GetButton("Flip"));
    EXPECT_FALSE(Input::GetButtonDown("Flip"));
    EXPECT_FALSE(Input::GetButtonUp("Flip"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Input Button Flip is not setup."));
}

// A name defined only by axis entries is a known button that is never pressed.
TEST_F(UndefinedNames, AxisOnlyNameIsAQuietButton) {
    LogCapture log;
    // Real movement on the axis shows that the button stays false even while the name has input.
    script().MoveMouse({50.0f, 0.0f});
    Frame();
    EXPECT_FALSE(Input::GetButton("Mouse X"));
    EXPECT_TRUE(log.entries().empty());
}

// No Application is created here, so there is no service to ask. The names still count as known,
// which keeps the log empty.
TEST(InputWithoutService, ReadsNothingPressedOnTheBuiltInNames) {
    LogCapture log;
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::touchSupported());
    EXPECT_TRUE(log.entries().empty());
}

// Walks every key value, so a key without a name, or with a name that leads back to another key,
// fails here.
TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        SCOPED_TRACE(i);
        ASSERT_FALSE(KeyName(key).empty());
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    }
    EXPECT_EQ(KeyFromName("left shift"), Key::LeftShift);
    EXPECT_EQ(KeyFromName("/"), Key::Slash);
    EXPECT_EQ(KeyFromName("Space"), std::nullopt);
}

// A name that parses must also print back as the same text. A mouse movement axis is not a
// control, so "mouse x" is refused, and a name without a device prefix, such as "z", is a key.
TEST(ControlNames, MouseAndPadControlsParseAndPrint) {
    const struct {
        const char* name;
        std::optional<InputControl> control;
    } cases[] = {
        {"mouse 0", InputControl::Mouse(0)},
        {"mouse 4", InputControl::Mouse(4)},
        {"mouse 5", std::nullopt},
        {"mouse x", std::nullopt},
        {"pad a", InputControl::Of(PadButton::A)},
        {"pad right shoulder", InputControl::Of(PadButton::RightShoulder)},
        {"pad z", std::nullopt},
        {"z", InputControl::Of(Key::Z)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControlFromName(c.name), c.control);
        if (c.control) {
            EXPECT_EQ(ControlName(*c.control), c.name);
        }
    }
}

}  // namespace
}  // namespace platform

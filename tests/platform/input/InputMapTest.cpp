/*
 * Checks how input maps are read from YAML: the default file, a broken test file and text passed
 * straight to InputMap::Parse. The tests capture the log while loading, then compare the resulting
 * axes and messages. Damage is contained at three levels: a bad entry is dropped alone, an unknown
 * top-level field is only reported, and a file without a usable axes list is replaced by the
 * built-in map.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/InputMap.h"

namespace platform {

// GoogleTest finds this by argument-dependent lookup and uses it to print axes when a comparison
// fails. It has to stay in namespace platform beside InputAxis, because that lookup does not reach
// into the unnamed namespace below.
void PrintTo(const InputAxis& axis, std::ostream* os) {
    *os << "{" << axis.name << " type " << static_cast<int>(axis.type) << " +[";
    for (InputControl c : axis.positive) *os << ControlName(c) << ",";
    *os << "] -[";
    for (InputControl c : axis.negative) *os << ControlName(c) << ",";
    *os << "] pad " << static_cast<int>(axis.padAxis) << " sens " << axis.sensitivity << " grav "
        << axis.gravity << " dead " << axis.dead << " snap " << axis.snap << " invert "
        << axis.invert << "}";
}

namespace {

// Keeps map order; a name with several entries appears once for each.
std::vector<std::string> Names(const InputMap& map) {
    std::vector<std::string> names;
    for (const InputAxis& axis : map.axes()) names.push_back(axis.name);
    return names;
}

// The file is what players edit; the built-in copy is what runs when it is lost.
TEST(InputMapFile, DefaultFileLoadsCleanAndMatchesTheBuiltInMap) {
    LogCapture log;
    const InputMap map = InputMap::Load(std::string(TB_ASSET_DIR) + "/input/default.yaml");
    // The message after << is built only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
    // Whole axes are compared in order, so a change to the default file needs the same change in
    // the built-in map.
    EXPECT_EQ(map.axes(), InputMap::BuiltIn().axes());
    for (const char* name : {"Fire1", "Fire2", "Fire3", "Jump", "Horizontal", "Vertical", "Mouse X",
                             "Mouse Y", "Mouse ScrollWheel", "Submit", "Cancel", "left", "right"}) {
        EXPECT_TRUE(map.Has(name)) << name;
    }
}

TEST(InputMapFile, BadEntryIsReportedAtItsPlaceAndTheRestLoads) {
    LogCapture log;
    const std::string path = std::string(TB_TEST_DATA_DIR) + "/broken.yaml";
    const InputMap map = InputMap::Load(path);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path + ":5:28: unknown control \"lft shift\""))
        << log.entries().front().message;
    EXPECT_EQ(Names(map), (std::vector<std::string>{"Fire1", "Jump"}));
}

// Each expected axis starts from the defaults of its type and changes only what the text sets, so
// a field left out must keep its default. The text also covers the accepted forms: "yes" as a
// boolean, a single control without brackets, a list mixing keys and pad buttons, and no type at
// all, which means a button entry.
TEST(InputMapFile, EveryFieldIsRead) {
    LogCapture log;
    const InputMap map = InputMap::Parse(R"(axes:
  - name: Look
    type: padAxis
    axis: right y
    sensitivity: 2
    dead: 0.25
    invert: yes
  - name: Walk
    positive: w
    negative: [s, pad dpad down]
    gravity: 5
    snap: true
  - name: Wheel
    type: mouseWheel
)",
                                         "fields.yaml");
    EXPECT_TRUE(log.entries().empty());
    ASSERT_EQ(map.axes().size(), 3u);

    InputAxis look = InputAxis::Defaults(AxisType::PadAxis);
    look.name = "Look";
    look.padAxis = PadAxis::RightY;
    look.sensitivity = 2.0f;
    look.dead = 0.25f;
    look.invert = true;
    EXPECT_EQ(map.axes()[0], look);

    InputAxis walk = InputAxis::Defaults(AxisType::Button);
    walk.name = "Walk";
    walk.positive = {InputControl::Of(Key::W)};
    walk.negative = {InputControl::Of(Key::S), InputControl::Of(PadButton::DpadDown)};
    walk.gravity = 5.0f;
    walk.snap = true;
    EXPECT_EQ(map.axes()[1], walk);

    InputAxis wheel = InputAxis::Defaults(AxisType::MouseWheel);
    wheel.name = "Wheel";
    EXPECT_EQ(map.axes()[2], wheel);
}

// One faulty entry as YAML text, the line:column expected in the message, and a part of its
// wording.
struct BadEntry {
    const char* entry;
    const char* where;
    const char* what;
};

TEST(InputMapFile, EachKindOfBadEntryIsSkippedWithItsLocation) {
    const std::vector<BadEntry> cases{
        {"  - name: Bad\n    type: stick\n", "5:11", "unknown type \"stick\""},
        {"  - name: Bad\n    positive: space\n    sensitivty: 2\n", "6:5",
         "unknown field \"sensitivty\""},
        {"  - name: Bad\n    positive: space\n    dead: 1.5\n", "6:11",
         "\"dead\" must be a number"},
        {"  - name: Bad\n    positive: space\n    gravity: -1\n", "6:14",
         "\"gravity\" must be a number"},
        {"  - name: Bad\n    positive: space\n    sensitivity: nan\n", "6:18",
         "\"sensitivity\" must be a number"},
        {"  - name: Bad\n    positive: space\n    snap: maybe\n", "6:11",
         "\"snap\" must be true or false"},
        {"  - positive: space\n", "4:5", "has no \"name\""},
        {"  - name: Bad\n", "4:5", "has no controls"},
        {"  - name: Bad\n    type: padAxis\n", "4:5", "needs an \"axis\""},
        {"  - name: Bad\n    type: padAxis\n    axis: left z\n", "6:11", "unknown pad axis"},
        {"  - name: Bad\n    type: mouseX\n    positive: space\n", "6:5",
         "belongs to button entries only"},
        {"  - name: Bad\n    positive: {key: space}\n", "5:15", "lists control names"},
        {"  - just text\n", "4:5", "must be a map"},
    };
    for (const BadEntry& c : cases) {
        SCOPED_TRACE(c.entry);
        LogCapture log;
        const InputMap map = InputMap::Parse(
            std::string("axes:\n  - name: Good\n    positive: space\n") + c.entry, "bad.yaml");
        // Has to stop the test on failure, since the next line takes the first entry, which an
        // empty log does not have.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& message = log.entries().front().message;
        // rfind with position 0 can match only at the start, so this is a starts-with check.
        EXPECT_EQ(message.rfind(std::string("bad.yaml:") + c.where + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
        EXPECT_EQ(Names(map), std::vector<std::string>{"Good"});
    }
}

// A syntax error, an empty text, a scalar for axes and a list at the top level all end the same
// way: one error naming the file, then the built-in map rather than an empty one.
TEST(InputMapFile, UnusableFileFallsBackToTheBuiltInMap) {
    const struct {
        const char* text;
        const char* what;
    } cases[] = {
        {"axes: [\n  - name: Fire1\n", "built-in input bindings"},
        {"", "needs an \"axes\" list"},
        {"axes: 3\n", "needs an \"axes\" list"},
        {"- name: Fire1\n", "needs an \"axes\" list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        const InputMap map = InputMap::Parse(c.text, "unusable.yaml");
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "unusable.yaml"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.what)) << log.entries().front().message;
        EXPECT_EQ(map.axes(), InputMap::BuiltIn().axes());
    }

    LogCapture log;
    const InputMap map = InputMap::Load("/nonexistent/input.yaml");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/input.yaml could not be read"));
    EXPECT_EQ(map.axes(), InputMap::BuiltIn().axes());
}

// An unknown field at this level costs no entry, whereas one inside an entry drops that entry.
TEST(InputMapFile, UnknownTopLevelFieldIsReportedButTheAxesLoad) {
    LogCapture log;
    const InputMap map =
        InputMap::Parse("version: 2\naxes:\n  - name: Good\n    positive: space\n", "extra.yaml");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "extra.yaml:1:1: unknown field \"version\""));
    EXPECT_EQ(Names(map), std::vector<std::string>{"Good"});
}

}  // namespace
}  // namespace platform

/*
 * Turns YAML text into the list of named buttons and axes, or supplies a hard-coded list when the
 * text as a whole is unusable. Load reads the file and hands its text to Parse, where ReadRoot
 * checks the top level and runs one EntryReader for each item of the list. Faults therefore have
 * two levels: a bad entry is logged and dropped while the others load, but an unreadable file,
 * broken YAML or a missing list gives BuiltIn. Inside an entry, reading goes on after a fault, so
 * one load can report several of them.
 */
#include "platform/input/InputMap.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// Spellings accepted for "type", matched exactly: "mousex" is unknown. Each name carries its
// value, so the order here is free, unlike in kPadAxisNames.
constexpr std::array<std::pair<std::string_view, AxisType>, 5> kTypeNames{{
    {"button", AxisType::Button},
    {"mouseX", AxisType::MouseX},
    {"mouseY", AxisType::MouseY},
    {"mouseWheel", AxisType::MouseWheel},
    {"padAxis", AxisType::PadAxis},
}};

// In the order of PadAxis.
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames{
    "left x", "left y", "right x", "right y", "left trigger", "right trigger"};

// Ends the messages for faults that discard the whole file. Faults in a single entry get their
// ending from Fail instead.
constexpr const char* kFallback = "; using the built-in input bindings";

std::string Where(const std::string& file, const YAML::Mark& mark) {
    if (mark.is_null()) return file;
    return file + ":" + std::to_string(mark.line + 1) + ":" + std::to_string(mark.column + 1);
}

// The whole text must be the number: "1.5x" stops early and is refused, as is "+1", since
// from_chars takes no leading plus. It does accept "inf" and "nan", which is why ReadNumber also
// tests for a finite value.
std::optional<float> ToFloat(const std::string& text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only these lower-case words count. "True" or "1" gives nullopt, and ReadFlag then rejects the
// entry.
std::optional<bool> ToBool(const std::string& text) {
    if (text == "true" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "no" || text == "off") return false;
    return std::nullopt;
}

// Reads one entry; every fault is logged and makes the entry rejected.
class EntryReader {
public:
    // Both arguments are kept as references and must outlive the reader. ReadRoot meets this by
    // using the reader as a temporary inside its loop. Read moves the result out, so call it once
    // per reader.
    EntryReader(const std::string& file, const YAML::Node& node) : file_(file), node_(node) {}

    std::optional<InputAxis> Read() {
        if (!node_.IsMap()) {
            Fail(node_, "an input entry must be a map with a name");
            return std::nullopt;
        }
        AxisType type = AxisType::Button;
        bool hasAxis = false;
        // The type is looked up before the loop because it selects the defaults. Fields may stand
        // in any order in the file, and applying the defaults later would overwrite values already
        // read.
        if (const YAML::Node typeNode = node_["type"]) type = ReadType(typeNode);
        axis_ = InputAxis::Defaults(type);

        for (const auto& field : node_) {
            const std::string key = field.first.Scalar();
            const YAML::Node& value = field.second;
            if (key == "name") {
                if (value.IsScalar() && !value.Scalar().empty()) {
                    axis_.name = value.Scalar();
                } else {
                    Fail(value, "\"name\" must be a non-empty text");
                }
            } else if (key == "type") {
                continue;
            } else if (key == "positive" || key == "negative") {
                // The controls are read even when the type does not allow them, so a misspelt
                // control and a misplaced field are both reported in one load.
                ReadControls(key, value, key == "positive" ? axis_.positive : axis_.negative);
                if (type != AxisType::Button) {
                    Fail(field.first, "\"" + key + "\" belongs to button entries only");
                }
            } else if (key == "axis") {
                // Set before the value is checked: a misspelt axis name then gives its own message
                // and not also the one about a missing "axis".
                hasAxis = true;
                ReadPadAxis(value);
                if (type != AxisType::PadAxis) {
                    Fail(field.first, "\"axis\" belongs to padAxis entries only");
                }
            } else if (key == "sensitivity" || key == "gravity") {
                ReadNumber(key, value, key == "sensitivity" ? axis_.sensitivity : axis_.gravity,
                           false);
            } else if (key == "dead") {
                ReadNumber(key, value, axis_.dead, true);
            } else if (key == "snap" || key == "invert") {
                ReadFlag(key, value, key == "snap" ? axis_.snap : axis_.invert);
            } else {
                Fail(field.first, "unknown field \"" + key + "\"");
            }
        }

        // The lookup in the node separates a missing name from a bad one. An empty "name" was
        // already reported in the loop and is not reported again.
        if (axis_.name.empty() && !node_["name"]) Fail(node_, "the entry has no \"name\"");
        // Having only negative controls is enough. The test of ok_ keeps this quiet after an
        // earlier fault, such as an unknown control that left both lists empty.
        if (type == AxisType::Button && axis_.positive.empty() && axis_.negative.empty() && ok_) {
            Fail(node_, "button \"" + axis_.name + "\" has no controls");
        }
        if (type == AxisType::PadAxis && !hasAxis) {
            Fail(node_, "padAxis entry \"" + axis_.name + "\" needs an \"axis\"");
        }
        if (!ok_) return std::nullopt;
        return std::move(axis_);
    }

private:
    // Logs and marks the entry as rejected without stopping the read. ok_ never returns to true,
    // so a later valid field cannot rescue the entry.
    void Fail(const YAML::Node& at, const std::string& what) {
        Log::Error(Where(file_, at.Mark()) + ": " + what + "; the input entry is skipped");
        ok_ = false;
    }

    AxisType ReadType(const YAML::Node& value) {
        if (value.IsScalar()) {
            for (const auto& [name, type] : kTypeNames) {
                if (value.Scalar() == name) return type;
            }
        }
        Fail(value, "unknown type \"" + (value.IsScalar() ? value.Scalar() : std::string()) +
                        "\" (button, mouseX, mouseY, mouseWheel or padAxis)");
        // Lets the remaining fields be read. The value never reaches the map, because Fail has
        // already rejected the entry.
        return AxisType::Button;
    }

    // Takes a single name or a list, so "positive: space" and "positive: [space, mouse 0]" both
    // work. Controls are appended in file order, and one unknown name rejects the entire entry.
    void ReadControls(const std::string& key, const YAML::Node& value,
                      std::vector<InputControl>& out) {
        auto readOne = [&](const YAML::Node& item) {
            if (!item.IsScalar()) {
                Fail(item, "\"" + key + "\" lists control names");
                return;
            }
            if (const auto control = ControlFromName(item.Scalar())) {
                out.push_back(*control);
            } else {
                Fail(item, "unknown control \"" + item.Scalar() + "\" in \"" + key + "\"");
            }
        };
        if (value.IsSequence()) {
            for (const auto& item : value) readOne(item);
        } else {
            readOne(value);
        }
    }

    void ReadPadAxis(const YAML::Node& value) {
        if (value.IsScalar()) {
            for (std::size_t i = 0; i < kPadAxisNames.size(); ++i) {
                if (value.Scalar() == kPadAxisNames[i]) {
                    // The position in the name table is the enum value: "right x" is found at
                    // index 2, which is PadAxis::RightX. Reordering either one alone would bind
                    // the wrong stick.
                    axis_.padAxis = static_cast<PadAxis>(i);
                    return;
                }
            }
        }
        Fail(value, "unknown pad axis \"" + (value.IsScalar() ? value.Scalar() : std::string()) +
                        "\" (left x, left y, right x, right y, left trigger or right trigger)");
    }

    // Gains are 0 or more; a dead zone lies in [0, 1).
    void ReadNumber(const std::string& key, const YAML::Node& value, float& out, bool belowOne) {
        const auto number = value.IsScalar() ? ToFloat(value.Scalar()) : std::nullopt;
        // NaN compares false with everything, so the range tests alone would let it through. For
        // "dead", 0.19 passes and 1 fails; for the gains, 1 and 1000 both pass. A refused number
        // leaves the default in `out`.
        if (!number || !std::isfinite(*number) || *number < 0.0f || (belowOne && *number >= 1.0f)) {
            Fail(value, "\"" + key + "\" must be a number " +
                            (belowOne ? "from 0 up to (not including) 1" : "of 0 or more"));
            return;
        }
        out = *number;
    }

    void ReadFlag(const std::string& key, const YAML::Node& value, bool& out) {
        const auto flag = value.IsScalar() ? ToBool(value.Scalar()) : std::nullopt;
        if (!flag) {
            Fail(value, "\"" + key + "\" must be true or false");
            return;
        }
        out = *flag;
    }

    const std::string& file_;
    const YAML::Node& node_;
    InputAxis axis_;
    bool ok_ = true;
};

// Gives nullopt only when the top level is unusable, as with empty text, which loads as a null
// node. Unknown top-level fields are logged and skipped. An empty "axes" list, or one whose
// entries are all rejected, still gives a map, with no entries and no return to the built-in one.
std::optional<InputMap> ReadRoot(const YAML::Node& root, const std::string& file) {
    if (!root.IsMap() || !root["axes"] || !root["axes"].IsSequence()) {
        Log::Error(Where(file, root.Mark()) + ": an input map needs an \"axes\" list" + kFallback);
        return std::nullopt;
    }
    for (const auto& field : root) {
        if (field.first.Scalar() != "axes") {
            Log::Error(Where(file, field.first.Mark()) + ": unknown field \"" +
                       field.first.Scalar() + "\" is ignored");
        }
    }
    InputMap map;
    for (const auto& entry : root["axes"]) {
        if (auto axis = EntryReader(file, entry).Read()) map.Add(std::move(*axis));
    }
    return map;
}

InputAxis Button(std::string name, std::initializer_list<InputControl> positive,
                 std::initializer_list<InputControl> negative = {}) {
    InputAxis axis = InputAxis::Defaults(AxisType::Button);
    axis.name = std::move(name);
    axis.positive = positive;
    axis.negative = negative;
    return axis;
}

// A keyboard axis that eases in and out like a stick.
InputAxis KeyAxis(std::string name, std::initializer_list<InputControl> positive,
                  std::initializer_list<InputControl> negative) {
    InputAxis axis = Button(std::move(name), positive, negative);
    // At 3 per second a held key takes about a third of a second to go from 0 to 1, and as long to
    // fall back. The button default of 1000 would cover that in a single frame.
    axis.sensitivity = 3.0f;
    axis.gravity = 3.0f;
    axis.snap = true;
    return axis;
}

InputAxis Of(std::string name, AxisType type) {
    InputAxis axis = InputAxis::Defaults(type);
    axis.name = std::move(name);
    return axis;
}

InputAxis Stick(std::string name, PadAxis which, bool invert) {
    InputAxis axis = Of(std::move(name), AxisType::PadAxis);
    axis.padAxis = which;
    axis.invert = invert;
    return axis;
}

}  // namespace

InputAxis InputAxis::Defaults(AxisType type) {
    InputAxis axis;
    axis.type = type;
    switch (type) {
        case AxisType::Button:
            break;
        case AxisType::MouseX:
        case AxisType::MouseY:
        case AxisType::MouseWheel:
            // Mouse movement is multiplied by this, so 20 pixels in a frame read as 2. The zero
            // dead zone keeps the smallest movements.
            axis.sensitivity = 0.1f;
            axis.gravity = 0.0f;
            axis.dead = 0.0f;
            break;
        case AxisType::PadAxis:
            axis.sensitivity = 1.0f;
            axis.gravity = 0.0f;
            // Stick positions below 0.19 read as 0, so a stick that rests slightly off centre
            // gives no movement.
            axis.dead = 0.19f;
            break;
    }
    return axis;
}

// Keep this in step with assets/input/default.yaml, which it stands in for. "Horizontal" and
// "Vertical" each appear twice, once for keys and once for the stick, and the stronger value wins.
InputMap InputMap::BuiltIn() {
    using C = InputControl;
    InputMap map;
    map.Add(Button("Fire1", {C::Of(Key::LeftCtrl), C::Of(Key::Space), C::Of(Key::Return),
                             C::Of(Key::DownArrow), C::Mouse(0), C::Of(PadButton::A)}));
    map.Add(Button("Fire2", {C::Of(Key::LeftAlt), C::Mouse(1), C::Of(PadButton::B)}));
    map.Add(Button("Fire3", {C::Of(Key::LeftShift), C::Mouse(2), C::Of(PadButton::X)}));
    map.Add(Button("Jump", {C::Of(Key::Space), C::Of(PadButton::A)}));
    map.Add(KeyAxis("Horizontal", {C::Of(Key::D), C::Of(Key::RightArrow)},
                    {C::Of(Key::A), C::Of(Key::LeftArrow)}));
    map.Add(Stick("Horizontal", PadAxis::LeftX, false));
    map.Add(KeyAxis("Vertical", {C::Of(Key::W), C::Of(Key::UpArrow)},
                    {C::Of(Key::S), C::Of(Key::DownArrow)}));
    // Pads report +y downward, so a stick pushed up gives a negative value. Inverting it makes up
    // positive, in agreement with W and the up arrow.
    map.Add(Stick("Vertical", PadAxis::LeftY, true));
    map.Add(Of("Mouse X", AxisType::MouseX));
    map.Add(Of("Mouse Y", AxisType::MouseY));
    map.Add(Of("Mouse ScrollWheel", AxisType::MouseWheel));
    map.Add(Button("Submit", {C::Of(Key::Return), C::Of(Key::KeypadEnter), C::Of(Key::Space),
                              C::Of(PadButton::A)}));
    map.Add(Button("Cancel", {C::Of(Key::Escape), C::Of(PadButton::B)}));
    map.Add(Button("left", {C::Of(Key::LeftShift), C::Of(Key::Z), C::Of(PadButton::LeftShoulder)}));
    map.Add(Button("right", {C::Of(Key::RightShift), C::Of(Key::Slash), C::Of(Key::M),
                             C::Of(PadButton::RightShoulder)}));
    return map;
}

InputMap InputMap::Load(const std::string& path) {
    // The size limit handed to the reader: 1 << 20 is 1,048,576 bytes.
    constexpr std::size_t kMaxBytes = 1 << 20;
    std::string text;
    std::string error;
    if (!ReadRegularFile(path, kMaxBytes, text, error)) {
        Log::Error("Input map " + path + " could not be read (" + error + ")" + kFallback);
        return BuiltIn();
    }
    return Parse(text, path);
}

InputMap InputMap::Parse(std::string_view text, const std::string& fileName) {
    // yaml-cpp reports faults by throwing; they stop here and become log lines.
    try {
        const YAML::Node root = YAML::Load(std::string(text));
        if (auto map = ReadRoot(root, fileName)) return std::move(*map);
    } catch (const YAML::Exception& e) {
        Log::Error(Where(fileName, e.mark) + ": " + e.msg + kFallback);
    }
    // Reached both after a YAML exception and when ReadRoot refused the top level. Each has logged
    // its reason by then, so nothing more is logged here.
    return BuiltIn();
}

bool InputMap::Has(std::string_view name) const {
    return std::any_of(axes_.begin(), axes_.end(),
                       [name](const InputAxis& axis) { return axis.name == name; });
}

}  // namespace platform

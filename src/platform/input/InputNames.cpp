/*
 * Translates between keys, buttons and the names used in input map files. The tables are indexed
 * by enum value, so one array serves both directions: indexing gives the name and a linear search
 * gives the value. Their order must follow the enums exactly. Mouse buttons have no table; their
 * names are a prefix and a number, parsed and built on the spot.
 */
#include <array>
#include <charconv>

#include "platform/input/Input.h"
#include "platform/input/InputMap.h"

namespace platform {
namespace {

// In the order of Key.
constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "a",           "b",         "c",          "d",
    "e",           "f",         "g",          "h",
    "i",           "j",         "k",          "l",
    "m",           "n",         "o",          "p",
    "q",           "r",         "s",          "t",
    "u",           "v",         "w",          "x",
    "y",           "z",         "0",          "1",
    "2",           "3",         "4",          "5",
    "6",           "7",         "8",          "9",
    "f1",          "f2",        "f3",         "f4",
    "f5",          "f6",        "f7",         "f8",
    "f9",          "f10",       "f11",        "f12",
    "space",       "return",    "escape",     "tab",
    "backspace",   "delete",    "insert",     "home",
    "end",         "page up",   "page down",  "up",
    "down",        "left",      "right",      "left shift",
    "right shift", "left ctrl", "right ctrl", "left alt",
    "right alt",   "caps lock", "-",          "=",
    "[",           "]",         "\\",         ";",
    "'",           "`",         ",",          ".",
    "/",           "keypad 0",  "keypad 1",   "keypad 2",
    "keypad 3",    "keypad 4",  "keypad 5",   "keypad 6",
    "keypad 7",    "keypad 8",  "keypad 9",   "keypad enter",
    "keypad +",    "keypad -",  "keypad *",   "keypad /",
    "keypad .",
};

// In the order of PadButton.
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames{
    "pad a",
    "pad b",
    "pad x",
    "pad y",
    "pad back",
    "pad guide",
    "pad start",
    "pad left stick",
    "pad right stick",
    "pad left shoulder",
    "pad right shoulder",
    "pad dpad up",
    "pad dpad down",
    "pad dpad left",
    "pad dpad right",
};

// A short list would leave names empty at the end.
static_assert(!kKeyNames.back().empty() && !kPadButtonNames.back().empty());

// The trailing space is part of the prefix, so "mouse0" does not match.
constexpr std::string_view kMousePrefix = "mouse ";

}  // namespace

// Key::Count and anything above it give "none". That word is in no table, so KeyFromName does not
// turn it back into a key.
std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("none");
}

// Exact, case-sensitive match: "a" is found at index 0 and becomes Key::A, while "A" gives
// nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

// Tries keys, then pad buttons, then the mouse form. The order cannot change a result, since no
// name fits two of the three.
std::optional<InputControl> ControlFromName(std::string_view name) {
    if (const auto key = KeyFromName(name)) return InputControl::Of(*key);
    for (std::size_t i = 0; i < kPadButtonNames.size(); ++i) {
        if (kPadButtonNames[i] == name) return InputControl::Of(static_cast<PadButton>(i));
    }
    if (name.starts_with(kMousePrefix)) {
        const std::string_view digits = name.substr(kMousePrefix.size());
        int button = -1;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), button);
        // All of the rest must be a number from 0 to 4. "mouse 4" passes; "mouse 5" is too high,
        // "mouse 1x" leaves a character over, and "mouse " has no digits. from_chars accepts a
        // minus sign, so "mouse -1" needs the test against 0.
        if (error == std::errc() && end == digits.data() + digits.size() && button >= 0 &&
            button < kMouseButtonCount) {
            return InputControl::Mouse(button);
        }
    }
    return std::nullopt;
}

// The reverse of ControlFromName for valid controls: Mouse(2) becomes "mouse 2", which parses back
// to the same control.
std::string ControlName(InputControl control) {
    switch (control.device) {
        case InputControl::Device::Key:
            return std::string(KeyName(static_cast<Key>(control.code)));
        case InputControl::Device::Mouse:
            return std::string(kMousePrefix) + std::to_string(control.code);
        case InputControl::Device::Pad:
            // `code` is a plain int that anyone can set, so it is checked before it indexes the
            // table.
            if (control.code >= 0 && control.code < kPadButtonCount) {
                return std::string(kPadButtonNames[static_cast<std::size_t>(control.code)]);
            }
            break;
    }
    // Reached for a pad code outside the table or a device value outside the enum.
    return "none";
}

}  // namespace platform

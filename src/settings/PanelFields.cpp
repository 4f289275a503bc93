/*
 * Moves camera settings between the store, the widgets and the camera fields. On the way in,
 * ShowStored picks the stored value or the field's own and puts it on the widget silently; the
 * setter that Show runs next calls Store, which writes the field and the store. A rejected or
 * clamped value is therefore replaced in the store during the same fill.
 */
#include "settings/PanelFields.h"

#include <climits>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/settings/Settings.h"

namespace game::panel {

namespace {

// Trims the six decimals of std::to_string for the log: 2.5 goes from "2.500000" to "2.5".
// Trimming stops at the point, so 40 becomes "40." and then "40", keeping its own zero.
std::string Number(float value) {
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

void ReportBad(const std::string& key, const std::string& what, const std::string& kept) {
    platform::Log::Warning("Stored camera setting \"" + key + "\" " + what + "; keeping " + kept +
                           ".");
}

}  // namespace

// The error is logged once for each stretch without a registry, not on each setter call; finding
// one again rearms it.
const CameraSettings* Keys() {
    const CameraSettings* keys = CameraSettings::Instance();
    static bool reported = false;
    if (!keys && !reported) {
        reported = true;
        platform::Log::Error("No CameraSettings in the scene: camera settings are not kept.");
    }
    if (keys) reported = false;
    return keys;
}

void ShowStored(platform::Slider& slider, const std::string& key, float current) {
    float value = current;
    if (platform::Settings::HasKey(key)) {
        // NaN as the fallback lets one finite check catch both an unreadable value and a stored
        // NaN or infinity.
        const float stored =
            platform::Settings::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
        if (std::isfinite(stored)) {
            value = stored;
        } else {
            ReportBad(key, "is not a number", Number(current));
        }
    }
    const float shown = slider.ClampValue(value);
    // A stored 500 on a slider ending at 400 shows 400 with a warning; a field value that was
    // never stored is clamped without one.
    if (shown != value && platform::Settings::HasKey(key)) {
        platform::Log::Warning("Stored camera setting \"" + key + "\" " + Number(value) +
                               " is outside its slider; using " + Number(shown) + ".");
    }
    // No notification here, since Show runs the setter itself and it would otherwise run twice.
    slider.SetValueWithoutNotify(shown);
}

void ShowStored(platform::Toggle& toggle, const std::string& key, bool current) {
    bool on = current;
    if (platform::Settings::HasKey(key)) {
        // INT_MIN is neither 0 nor 1, so an unreadable value takes the same branch as a wrong
        // number.
        const int stored = platform::Settings::GetInt(key, INT_MIN);
        if (stored == 0 || stored == 1) {
            on = stored == 1;
        } else {
            ReportBad(key, "is not 0 or 1", current ? "on" : "off");
        }
    }
    toggle.SetIsOnWithoutNotify(on);
}

void ShowStored(platform::InputField& input, const std::string& key, const std::string& current) {
    std::string text = current;
    if (platform::Settings::HasKey(key)) {
        // A control character no input field lets through marks a value of another kind.
        const std::string other(1, '\x01');
        std::string stored = platform::Settings::GetString(key, other);
        if (stored != other) {
            text = std::move(stored);
        } else {
            ReportBad(key, "is not a text", "\"" + current + "\"");
        }
    }
    input.SetTextWithoutNotify(std::move(text));
}

void Store(const platform::Slider& slider, const std::string& key, float* field) {
    if (field) *field = slider.value;
    StoreValue(key, slider.value);
}

void Store(const platform::Toggle& toggle, const std::string& key, bool* field) {
    if (field) *field = toggle.isOn;
    StoreValue(key, toggle.isOn);
}

void Store(const platform::InputField& input, const std::string& key, std::string* field) {
    if (field) *field = input.text;
    StoreValue(key, input.text);
}

void StoreValue(const std::string& key, float value) {
    platform::Settings::SetFloat(key, value);
}

// Kept as an int because ShowStored reads flags back with GetInt.
void StoreValue(const std::string& key, bool on) {
    platform::Settings::SetInt(key, on ? 1 : 0);
}

void StoreValue(const std::string& key, const std::string& text) {
    platform::Settings::SetString(key, text);
}

}  // namespace game::panel

#pragma once

#include <string>

#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/CameraSettings.h"

namespace game::panel {

// What the camera settings panels share: reading a stored value into a widget, and the
// setter's work of applying a widget's value to a camera field and storing it.
//
// Stored values are not trusted: a number outside a slider's range is clamped to it, and a
// key that was never written, or holds something other than what the widget shows (text
// where a number belongs, a flag other than 0 or 1, a number that is not finite), leaves the
// widget showing `current`, the governed field's own value. Each bad value is reported with
// its key.

// The registry of keys; none, with an error on the log, when the scene has no registry.
const CameraSettings* Keys();

void ShowStored(platform::Slider& slider, const std::string& key, float current);
void ShowStored(platform::Toggle& toggle, const std::string& key, bool current);
void ShowStored(platform::InputField& input, const std::string& key, const std::string& current);

// The widget's value goes to `field` (skipped when null) and to the store: a float, a flag
// as 1 or 0, or the text as typed.
void Store(const platform::Slider& slider, const std::string& key, float* field);
void Store(const platform::Toggle& toggle, const std::string& key, bool* field);
void Store(const platform::InputField& input, const std::string& key, std::string* field);

void StoreFlag(const std::string& key, bool on);

// Shows the stored value on the widget, then runs the panel's setter for it, so the camera
// gets exactly what the widget shows even when the widget already showed it.
template <class Panel, class Widget, class Value>
void Fill(Panel& panel, const platform::Ref<Widget>& widget, const std::string& key,
          const Value& current, void (Panel::*setter)()) {
    if (!widget) return;
    ShowStored(*widget, key, current);
    (panel.*setter)();
}

}  // namespace game::panel

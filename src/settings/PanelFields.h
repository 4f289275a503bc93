#pragma once

#include <optional>
#include <string>

#include "platform/core/SceneObject.h"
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

// Every value a panel writes goes through one of these.
void StoreValue(const std::string& key, float value);
void StoreValue(const std::string& key, bool on);
void StoreValue(const std::string& key, const std::string& text);
// A literal would pick the flag overload.
void StoreValue(const std::string& key, const char* text) = delete;

// What a widget shows and stores.
template <class Widget>
struct ValueOf;
template <>
struct ValueOf<platform::Slider> {
    using type = float;
};
template <>
struct ValueOf<platform::Toggle> {
    using type = bool;
};
template <>
struct ValueOf<platform::InputField> {
    using type = std::string;
};

// One widget of a panel, a row of its table: the panel field that holds the widget, the
// setter its change notification runs, the key its value is stored under, the field it
// governs on `Target` (the camera, or the obstruction handler on the camera's target) and
// what the panel's reset writes (nothing for a key the reset leaves as it is).
template <class Panel, class Widget, class Target>
struct Row {
    using Value = typename ValueOf<Widget>::type;
    platform::Ref<Widget> Panel::*widget;
    void (Panel::*setter)();
    const std::string& (CameraSettings::*key)() const;
    Value& (*governed)(Target&);
    std::optional<Value> reset;
};

// Shows the stored value on the row's widget (the governed field's own value where the store
// has none), then runs the panel's setter for it, so the target gets exactly what the widget
// shows even when the widget already showed it.
template <class Panel, class Widget, class Target>
void Show(Panel& panel, const Row<Panel, Widget, Target>& row, const CameraSettings& keys,
          Target* target) {
    const platform::Ref<Widget>& widget = panel.*row.widget;
    if (!widget) return;
    using Value = typename Row<Panel, Widget, Target>::Value;
    ShowStored(*widget, (keys.*row.key)(), target ? row.governed(*target) : Value{});
    (panel.*row.setter)();
}

// The setter's work: the widget's value to the governed field of `target` (skipped when
// null) and to the store. False, and nothing done, without the widget or the registry.
template <class Panel, class Widget, class Target>
bool Apply(const Panel& panel, const Row<Panel, Widget, Target>& row, Target* target) {
    const CameraSettings* keys = Keys();
    const platform::Ref<Widget>& widget = panel.*row.widget;
    if (!keys || !widget) return false;
    Store(*widget, (keys->*row.key)(), target ? &row.governed(*target) : nullptr);
    return true;
}

template <class Panel, class Widget, class Target>
void StoreReset(const Row<Panel, Widget, Target>& row, const CameraSettings& keys) {
    if (row.reset) StoreValue((keys.*row.key)(), *row.reset);
}

}  // namespace game::panel

#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

namespace game {

// An on/off option kept in the stored settings as 1 or 0 under `settingKey`. An option never
// stored starts on. The toggle's value change is bound to OnValueChange in scene data.
class SettingToggle : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SettingToggle";
    static void Reflect(platform::TypeBuilder<SettingToggle>& t);

    std::string settingKey = "key";
    platform::Ref<platform::Toggle> toggle;

    // Sets the toggle from the store; listeners of the toggle hear a stored state that differs
    // from the toggle's own, so what the option drives starts as stored.
    void Start() override;
    void OnValueChange(bool value);
};

}  // namespace game

/*
 * Carries one option between the store and a toggle: Start reads it in, OnValueChange writes each
 * change out.
 */
#include "settings/SettingToggle.h"

#include "platform/settings/Settings.h"

namespace game {

TB_REGISTER_TYPE(SettingToggle);

void SettingToggle::Reflect(platform::TypeBuilder<SettingToggle>& t) {
    t.Field("settingKey", &SettingToggle::settingKey)
        .Field("toggle", &SettingToggle::toggle)
        .Operation("OnValueChange", &SettingToggle::OnValueChange);
}

void SettingToggle::Start() {
    // Only 1 means on, so a stored 2 would show as off.
    if (toggle) toggle->SetIsOn(platform::Settings::GetInt(settingKey, 1) == 1);
}

void SettingToggle::OnValueChange(bool value) {
    platform::Settings::SetInt(settingKey, value ? 1 : 0);
    platform::Settings::Save();
}

}  // namespace game

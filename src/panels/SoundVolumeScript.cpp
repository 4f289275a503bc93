/*
 * Reads the stored volume at Start, applies it and shows it on the slider, then applies and stores
 * each later change. Without a slider the stored volume still takes effect.
 */
#include "panels/SoundVolumeScript.h"

#include <algorithm>

#include "platform/audio/AudioService.h"
#include "platform/settings/Settings.h"

namespace game {

TB_REGISTER_TYPE(SoundVolumeScript);

void SoundVolumeScript::Reflect(platform::TypeBuilder<SoundVolumeScript>& t) {
    t.Field("slider", &SoundVolumeScript::slider)
        .Field("settingKey", &SoundVolumeScript::settingKey)
        .Operation("OnValueChange", &SoundVolumeScript::OnValueChange);
}

void SoundVolumeScript::Start() {
    // A stored value outside the range is pulled in: 1.7 becomes 1.0.
    const float stored = std::clamp(platform::Settings::GetFloat(settingKey, 1.0f), 0.0f, 1.0f);
    Apply(stored);
    if (!slider) return;
    // Set silently and before listening, so that showing the stored volume does not count as a
    // change and get stored again.
    slider->SetValueWithoutNotify(stored);
    const platform::Ref<SoundVolumeScript> self(this);
    slider->onValueChanged.AddListener([self](float value) {
        if (self) self->OnValueChange(value);
    });
}

void SoundVolumeScript::OnValueChange(float value) {
    const float volume = std::clamp(value, 0.0f, 1.0f);
    Apply(volume);
    platform::Settings::SetFloat(settingKey, volume);
}

void SoundVolumeScript::Apply(float value) {
    if (platform::AudioService* audio = platform::Audio::service()) {
        audio->SetListenerVolume(value);
    }
}

}  // namespace game

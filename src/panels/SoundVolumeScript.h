#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"

namespace game {

// The sound volume option: a slider over 0..1 kept in the stored settings under `settingKey`
// (full volume when never stored) and applied to everything the game plays.
class SoundVolumeScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SoundVolumeScript";
    static void Reflect(platform::TypeBuilder<SoundVolumeScript>& t);

    platform::Ref<platform::Slider> slider;
    std::string settingKey = "SoundVolume";

    void Start() override;
    void OnValueChange(float value);

private:
    static void Apply(float value);
};

}  // namespace game

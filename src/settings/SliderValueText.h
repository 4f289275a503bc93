#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

// Shows a slider's value in the text label on its own object, so the player reads the number
// a camera setting is at. Follows the slider however its value was set.
class SliderValueText : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SliderValueText";
    static void Reflect(platform::TypeBuilder<SliderValueText>& t);

    platform::Ref<platform::Slider> slider;
    // Digits after the point.
    int decimals = 1;

    void Start() override;
    void LateUpdate() override;

private:
    platform::Ref<platform::Text> label;
    float shown = 0.0f;
    bool showing = false;
};

}  // namespace game

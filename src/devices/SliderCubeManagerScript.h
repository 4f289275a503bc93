#pragma once

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"

namespace game {

class SliderCubeScript;

// The number of cubes down.
class SliderCubeManagerEvent : public platform::WiredEvent<int> {};

// A bank of drop blocks: when every one is down it pays a bonus, reports, and raises them
// all one second later.
class SliderCubeManagerScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SliderCubeManagerScript";
    static void Reflect(platform::TypeBuilder<SliderCubeManagerScript>& t);

    static constexpr float kRaiseDelay = 1.0f;

    std::vector<platform::Ref<SliderCubeScript>> sliders;
    int score = 200;
    SliderCubeManagerEvent onAllSliderTouchedEvent;

    void Update() override;

    void ResetSliders();
    void PinballNewGame();

    bool isRaisePending() const { return reset; }

private:
    bool reset = false;
};

}  // namespace game

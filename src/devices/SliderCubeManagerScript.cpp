/*
 * Polls a bank of cubes each frame and, once all are down, pays and schedules their raising. The
 * reset flag is the latch between the two halves: Update sets it on completion and then stays idle
 * until ResetSliders clears it.
 */
#include "devices/SliderCubeManagerScript.h"

#include "devices/SliderCubeScript.h"

namespace game {

TB_REGISTER_TYPE(SliderCubeManagerScript);

void SliderCubeManagerScript::Reflect(platform::TypeBuilder<SliderCubeManagerScript>& t) {
    t.Field("sliders", &SliderCubeManagerScript::sliders)
        .Field("score", &SliderCubeManagerScript::score)
        .Field("onAllSliderTouchedEvent", &SliderCubeManagerScript::onAllSliderTouchedEvent)
        .Operation("ResetSliders", &SliderCubeManagerScript::ResetSliders)
        .Operation("PinballNewGame", &SliderCubeManagerScript::PinballNewGame);
}

void SliderCubeManagerScript::Update() {
    // A bank without cubes would find "all of none" down and pay every second.
    if (reset || sliders.empty()) return;
    int down = 0;
    for (const auto& slider : sliders) {
        if (slider && slider->hit) ++down;
    }
    // A null entry is never counted as down yet still counts in the size: with three entries, one
    // null, down reaches at most 2.
    if (down != static_cast<int>(sliders.size())) return;
    reset = true;
    onAllSliderTouchedEvent.Invoke(down);
    SendMessageUpwards("AddScore", score);
    Invoke("ResetSliders", kRaiseDelay);
}

void SliderCubeManagerScript::ResetSliders() {
    for (const auto& slider : sliders) {
        if (slider && slider->hit) slider->ResetSlider();
    }
    // Each cube's hit is already false here, so the next Update cannot pay again for the same
    // drop.
    reset = false;
}

void SliderCubeManagerScript::PinballNewGame() {
    ResetSliders();
}

}  // namespace game

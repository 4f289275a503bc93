/*
 * Takes one cube through hit, sink, rise and ready. Two flags carry the cycle: hit marks the cube
 * as down, and animationComplete says that no move is pending. A collision counts only when the
 * first is false and the second true.
 */
#include "devices/SliderCubeScript.h"

#include "lights/CircleLightScript.h"
#include "platform/tween/Tween.h"

namespace game {

TB_REGISTER_TYPE(SliderCubeScript);

void SliderCubeScript::Reflect(platform::TypeBuilder<SliderCubeScript>& t) {
    t.Field("circleLight", &SliderCubeScript::circleLight)
        .Field("score", &SliderCubeScript::score)
        .Field("onHit", &SliderCubeScript::onHit)
        .Field("tweenNameDown", &SliderCubeScript::tweenNameDown)
        .Field("tweenNameUp", &SliderCubeScript::tweenNameUp)
        .Field("audioSource", &SliderCubeScript::audioSource)
        .Field("hit", &SliderCubeScript::hit)
        .Operation("ResetSlider", &SliderCubeScript::ResetSlider)
        .Operation("OnAnimationComplete", &SliderCubeScript::OnAnimationComplete);
}

void SliderCubeScript::OnCollisionEnter(const platform::Collision&) {
    // Both tests are needed: once the cube is down hit keeps it closed, and during the rise hit is
    // already false, so only animationComplete does.
    if (!animationComplete || hit) return;
    hit = true;
    animationComplete = false;
    onHit.Invoke();
    platform::Tween::PlayPreset(object(), tweenNameDown);
    // The circle light sees the request in its next frame and pays for itself.
    if (circleLight) circleLight->lightOn = true;
    if (audioSource) audioSource->Play();
    SendMessageUpwards("AddScore", score);
}

void SliderCubeScript::ResetSlider() {
    hit = false;
    animationComplete = false;
    platform::Tween::PlayPreset(object(), tweenNameUp);
    if (circleLight) circleLight->lightOn = false;
}

// Does not ask which move ended; after a sink, hit still refuses collisions.
void SliderCubeScript::OnAnimationComplete() {
    animationComplete = true;
}

}  // namespace game

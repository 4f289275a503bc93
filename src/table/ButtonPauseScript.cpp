/*
 * Polls the pinball controller each frame and, while it is paused, runs an alpha tween that
 * restarts itself in the opposite direction. Update starts the first run; after that the tween
 * calls back by name, into AnimateFade with its values and into AnimateFade_complete at the end,
 * which either chains the next run or ends the cycle.
 */
#include "table/ButtonPauseScript.h"

#include "platform/tween/Tween.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(ButtonPauseScript);

void ButtonPauseScript::Reflect(platform::TypeBuilder<ButtonPauseScript>& t) {
    t.Field("fadeGroup", &ButtonPauseScript::fadeGroup)
        .Field("pinballScript", &ButtonPauseScript::pinballScript)
        .Field("lblPause", &ButtonPauseScript::lblPause)
        .Field("pause", &ButtonPauseScript::pause)
        .Operation("Fade", &ButtonPauseScript::Fade)
        .Operation("AnimateFade", &ButtonPauseScript::AnimateFade)
        .Operation("AnimateFade_complete", &ButtonPauseScript::AnimateFade_complete)
        .Operation("SetPanelAlphaColor", &ButtonPauseScript::SetPanelAlphaColor);
}

void ButtonPauseScript::Update() {
    pause = pinballScript && pinballScript->IsPause();
    if (pause && !fadeRun) {
        Fade();
    } else {
        SetPanelAlphaColor(255.0f);
    }
    if (lblPause) lblPause->object().SetActive(pause);
}

// Each call swaps direction: the first has old false, so reverse is true and alpha runs from 255
// to 0; the next runs from 0 to 255.
void ButtonPauseScript::Fade() {
    const bool old = fade;
    fade = !fade;
    AnimateValue(platform::EaseType::linear, 0.0f, 0.0f, 255.0f, !old, 0.25f, "AnimateFade");
}

void ButtonPauseScript::AnimateValue(platform::EaseType easeType, float delay, float _from,
                                     float to, bool reverse, float time,
                                     const std::string& callback) {
    fadeRun = true;
    platform::ValueTweenArgs args;
    args.from = reverse ? to : _from;
    args.to = reverse ? _from : to;
    args.duration = time;
    args.delay = delay;
    args.easing = easeType;
    // PauseGame sets the time scale to 0, so a tween on scaled time would stand still during the
    // pause.
    args.realTime = true;
    args.onUpdate = callback;
    args.onComplete = callback + "_complete";
    platform::Tween::Value(object(), args);
}

void ButtonPauseScript::AnimateFade(float a) {
    SetPanelAlphaColor(a);
}

void ButtonPauseScript::AnimateFade_complete() {
    // fadeRun stays true while runs are chained, so Update does not start a second tween beside
    // this one.
    if (pinballScript && pinballScript->IsPause()) {
        Fade();
    } else {
        fadeRun = false;
    }
}

void ButtonPauseScript::SetPanelAlphaColor(float a) {
    if (fadeGroup) fadeGroup->SetAlpha(a / 255.0f);
}

}  // namespace game

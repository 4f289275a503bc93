/*
 * Keeps a requested state, lightOn, apart from the applied one, _lightOn. Triggers and
 * SetLightValue change just the request; Update compares the two and calls SetLightOn or
 * SetLightOff, which recolour the renderer. Lighting up also sends the score upward and may
 * schedule the switch-off.
 */
#include "lights/CircleLightScript.h"

#include "platform/core/Log.h"

namespace game {

TB_REGISTER_TYPE(CircleLightScript);

namespace {
const platform::Name kAddScore("AddScore");
const platform::Name kSetLightOff("SetLightOff");
}  // namespace

void CircleLightScript::Reflect(platform::TypeBuilder<CircleLightScript>& t) {
    t.Field("colorEnabled", &CircleLightScript::colorEnabled)
        .Field("colorDisabled", &CircleLightScript::colorDisabled)
        .Field("waitForReset", &CircleLightScript::waitForReset)
        .Field("resetAfterWait", &CircleLightScript::resetAfterWait)
        .Field("lightOn", &CircleLightScript::lightOn)
        .Field("useTrigger", &CircleLightScript::useTrigger)
        .Field("score", &CircleLightScript::score)
        .Operation("SetLightOn", &CircleLightScript::SetLightOn)
        .Operation("SetLightOff", &CircleLightScript::SetLightOff)
        .Operation("SetLightValue", &CircleLightScript::SetLightValue);
}

void CircleLightScript::Start() {
    _renderer = GetComponent<platform::Renderer>();
    if (!_renderer) {
        platform::Log::Error("CircleLightScript on \"" + object().Path() +
                             "\" has no renderer to colour");
    }
    // Applies the dark colour once, whatever the scene data left in `lightOn`.
    _lightOn = true;
    // SetLightOff returns early when _lightOn is false, so the flag has to be raised first for the
    // colour to be applied.
    SetLightOff();
}

void CircleLightScript::Update() {
    if (lightOn) {
        SetLightOn();
    } else if (_lightOn) {
        SetLightOff();
    }
}

void CircleLightScript::Colour(const platform::Color& color) {
    if (!_renderer) return;
    if (platform::Material* material = _renderer->material()) material->SetColor(color);
}

// The early return makes the score count once per lighting, although Update calls this every frame
// while lightOn holds.
void CircleLightScript::SetLightOn() {
    if (_lightOn) return;
    Colour(colorEnabled);
    if (resetAfterWait) Invoke(kSetLightOff, waitForReset);
    _lightOn = true;
    SendMessageUpwards(kAddScore, score);
}

void CircleLightScript::SetLightOff() {
    if (!_lightOn) return;
    Colour(colorDisabled);
    // The request is cleared too, or the next Update would light the lamp again after a timed
    // switch-off.
    lightOn = false;
    _lightOn = false;
}

void CircleLightScript::SetLightValue(bool value) {
    lightOn = value;
}

void CircleLightScript::OnTriggerEnter(platform::Collider&) {
    if (useTrigger) lightOn = true;
}

// Repeats the request while something stays inside, so after a timed switch-off the lamp lights
// and scores again without a new entry.
void CircleLightScript::OnTriggerStay(platform::Collider&) {
    if (useTrigger) lightOn = true;
}

void CircleLightScript::OnTriggerExit(platform::Collider&) {
    // With resetAfterWait set, leaving the trigger changes nothing and the scheduled switch-off
    // ends the light.
    if (useTrigger && !resetAfterWait) lightOn = false;
}

}  // namespace game

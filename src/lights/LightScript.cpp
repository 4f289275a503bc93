/*
 * Drives a lamp in layers: SetLightOn and SetLightOff change the meshes, colour and _lightOn,
 * Blink alternates between them on a timer, and locks and missions build on both. A trigger hit
 * either completes a running mission or pays the score and then locks, releases, blinks or lights
 * the lamp according to its flags. On a lamp with useLock and useBlink the hit only starts the
 * blink, and the last Blink call sets the lock. Running blink schedules share the single counter
 * blinkTime. Start has to fetch the renderer before Init, which colours it.
 */
#include "lights/LightScript.h"

namespace game {

TB_REGISTER_TYPE(LightScript);

namespace {
const platform::Name kAddScore("AddScore");
const platform::Name kBlink("Blink");
const platform::Name kSetLightOn("SetLightOn");
const platform::Name kSetLightOff("SetLightOff");
constexpr platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
// A lit lamp sheds a pool of its colour on the playfield around it.
const platform::Name kGlowColor("_GlowColor");
}  // namespace

void LightScript::Reflect(platform::TypeBuilder<LightScript>& t) {
    using platform::Overload;
    t.Field("lightOn", &LightScript::lightOn)
        .Field("lightOff", &LightScript::lightOff)
        .Field("useBlink", &LightScript::useBlink)
        .Field("blinkRepeatTimeSec", &LightScript::blinkRepeatTimeSec)
        .Field("blinkMaxTime", &LightScript::blinkMaxTime)
        .Field("useLock", &LightScript::useLock)
        .Field("useResetLock", &LightScript::useResetLock)
        .Field("useTrigger", &LightScript::useTrigger)
        .Field("lockedColor", &LightScript::lockedColor)
        .Field("colorEnabled", &LightScript::colorEnabled)
        .Field("colorDisabled", &LightScript::colorDisabled)
        .Field("startOn", &LightScript::startOn)
        .Field("useMission", &LightScript::useMission)
        .Field("resetAfterWait", &LightScript::resetAfterWait)
        .Field("waitForReset", &LightScript::waitForReset)
        .Field("score", &LightScript::score)
        .Field("scoreLock", &LightScript::scoreLock)
        .Field("triggerEvent", &LightScript::triggerEvent)
        .Field("missionEndEvent", &LightScript::missionEndEvent)
        .Field("locked", &LightScript::locked)
        .Operation("Init", &LightScript::Init)
        .Operation("SetLightOn", &LightScript::SetLightOn)
        .Operation("SetLightOff", &LightScript::SetLightOff)
        .Operation("ToogleLight", &LightScript::ToogleLight)
        .Operation("LightBlink", Overload<float>(&LightScript::LightBlink))
        .Operation("LightBlink", Overload<bool>(&LightScript::LightBlink))
        .Operation("Blink", &LightScript::Blink)
        .Operation("ResetBlink", &LightScript::ResetBlink)
        .Operation("SetLock", &LightScript::SetLock)
        .Operation("ResetLock", &LightScript::ResetLock)
        .Operation("ForceReset", &LightScript::ForceReset)
        .Operation("MissionStart", &LightScript::MissionStart)
        .Operation("MissionEnd", &LightScript::MissionEnd)
        .Operation("ResetMission", &LightScript::ResetMission)
        .Operation("PinballNewGame", &LightScript::PinballNewGame);
}

void LightScript::Start() {
    _renderer = GetComponent<platform::Renderer>();
    Init();
}

void LightScript::ShowLitMesh(bool shown) {
    if (lightOn) lightOn->SetEnabled(shown);
    if (lightOff) lightOff->SetEnabled(!shown);
}

void LightScript::ColourLitMesh(const platform::Color& color) {
    if (!lightOn) return;
    if (platform::Material* material = lightOn->material()) material->SetColor(color);
}

// The glow goes black for an unlit lamp whatever its disabled colour, so only a lit lamp sheds
// light around it.
void LightScript::ColourOwnRenderer(const platform::Color& color, bool lit) {
    if (!_renderer) return;
    if (platform::Material* material = _renderer->material()) {
        material->SetColor(color);
        material->SetColor(kGlowColor, lit ? color : kBlack);
    }
}

// Clears the mission flags but leaves locked as it is; PinballNewGame clears the lock itself
// before calling this.
void LightScript::Init() {
    _missionStart = false;
    _missionComplete = false;
    if (lightOn) lightOn->SetEnabled(false);
    if (startOn) {
        SetLightOn();
        if (useBlink) LightBlink(true);
    } else {
        SetLightOff();
    }
}

void LightScript::SetLightOn() {
    ShowLitMesh(true);
    // Applies to each switch-on, including those made by Blink and SetLock.
    if (resetAfterWait) Invoke(kSetLightOff, waitForReset);
    ColourOwnRenderer(colorEnabled, true);
    _lightOn = true;
}

void LightScript::SetLightOff() {
    ShowLitMesh(false);
    ColourOwnRenderer(colorDisabled, false);
    _lightOn = false;
}

void LightScript::ToogleLight() {
    if (_lightOn) {
        SetLightOff();
    } else {
        SetLightOn();
    }
}

// The argument sets only the pace. Blink counts in steps of blinkRepeatTimeSec, so with the
// defaults a call with 0.5 still makes ten toggles, just spread over a longer time.
void LightScript::LightBlink(float sec) {
    blinkTime = 0.0f;
    InvokeRepeating(kBlink, 0.0f, sec);
}

// Needs blinkRepeatTimeSec above zero, as it is the divisor below and the step by which Blink
// reaches its end. With false, the lamp is left as the last Blink call leaves it.
void LightScript::LightBlink(bool blightOn) {
    LightBlink(blinkRepeatTimeSec);
    if (!blightOn) return;
    // One step after the last toggle (1.1 s with the defaults), in 32-bit floats.
    const float steps = blinkMaxTime / blinkRepeatTimeSec + 1.0f;
    Invoke(kSetLightOn, blinkRepeatTimeSec * steps);
}

void LightScript::Blink() {
    const bool wasOn = blinkStatus;
    blinkStatus = !blinkStatus;
    blinkTime += blinkRepeatTimeSec;
    if (wasOn) {
        SetLightOff();
    } else {
        SetLightOn();
    }
    if (blinkTime < blinkMaxTime) return;
    CancelInvoke(kBlink);
    // Ends dark whichever way the last toggle went; a lock taken below lights the lamp again.
    SetLightOff();
    if (!useLock) return;
    if (!locked) {
        SetLock();
    } else if (useResetLock) {
        ForceReset();
    }
}

// Cancels the pending switch-on as well, which would otherwise relight the lamp after the blink
// was stopped.
void LightScript::ResetBlink() {
    CancelInvoke(kBlink);
    CancelInvoke(kSetLightOn);
    SetLightOff();
}

void LightScript::SetLock() {
    if (!useLock) {
        // A lamp that cannot lock is also cleared here, and it neither pays scoreLock nor lights.
        locked = false;
        return;
    }
    locked = true;
    SendMessageUpwards(kAddScore, scoreLock);
    SetLightOn();
    ColourLitMesh(lockedColor);
}

void LightScript::ResetLock() {
    if (useResetLock) ForceReset();
}

// Releases the lock whatever useResetLock says; callers that must respect that flag test it first
// or go through ResetLock. White takes the locked colour off the lit mesh.
void LightScript::ForceReset() {
    locked = false;
    ColourLitMesh(kWhite);
    SetLightOff();
}

void LightScript::MissionStart() {
    _missionStart = true;
    LightBlink(true);
}

void LightScript::MissionEnd() {
    // Comes before SetLock because it darkens the lamp; in the other order a locked lamp would end
    // up dark.
    ResetBlink();
    SetLock();
    _missionStart = false;
    _missionComplete = true;
    // Both flags are final by now, so a listener that asks for a new mission does not find this
    // one still running.
    missionEndEvent.Invoke();
}

void LightScript::ResetMission() {
    Init();
}

void LightScript::PinballNewGame() {
    // Old calls are cancelled before Init, since Init may start a new blink that a later cancel
    // would stop.
    CancelInvoke(kBlink);
    CancelInvoke(kSetLightOn);
    locked = false;
    ColourLitMesh(kWhite);
    Init();
}

void LightScript::OnTriggerEnter(platform::Collider&) {
    // A mission lamp takes no part in the scoring below, and a hit without a running mission does
    // nothing.
    if (useMission) {
        if (_missionStart) MissionEnd();
        return;
    }
    if (!useTrigger) return;
    SendMessageUpwards(kAddScore, score);
    if (useLock) {
        if (!locked) {
            if (useBlink) {
                // The float overload schedules no final switch-on; the lock at the end of the
                // blink lights the lamp instead.
                LightBlink(blinkRepeatTimeSec);
            } else {
                SetLock();
            }
        } else if (useResetLock) {
            ForceReset();
        }
    } else if (useBlink) {
        LightBlink(blinkRepeatTimeSec);
    } else {
        SetLightOn();
    }
    triggerEvent.Invoke();
}

}  // namespace game

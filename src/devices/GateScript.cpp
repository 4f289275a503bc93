/*
 * Keeps a two-state gate whose state can change ahead of its flap. CloseGate records the closed
 * state and raises the event at once, and CloseGateEvent swings the flap after the delay; OpenGate
 * does all of it immediately. Requests for the state already held are dropped, so listeners hear
 * only real changes.
 */
#include "devices/GateScript.h"

#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace game {

TB_REGISTER_TYPE(GateScript);

void GateScript::Reflect(platform::TypeBuilder<GateScript>& t) {
    t.Field("tweenNameClose", &GateScript::tweenNameClose)
        .Field("tweenNameOpen", &GateScript::tweenNameOpen)
        .Field("tweenObject", &GateScript::tweenObject)
        .Field("delay", &GateScript::delay)
        .Field("openGateYAngle", &GateScript::openGateYAngle)
        .Field("gateEvent", &GateScript::gateEvent)
        .Operation("CloseGate", &GateScript::CloseGate)
        .Operation("OpenGate", &GateScript::OpenGate)
        .Operation("CloseGateEvent", &GateScript::CloseGateEvent)
        .Operation("PinballNewGame", &GateScript::PinballNewGame);
}

void GateScript::Start() {
    if (!tweenObject) {
        platform::Log::Warning("GateScript on \"" + object().Path() +
                               "\" has no tweenObject; the gate will not move");
    }
}

void GateScript::OnTriggerEnter(platform::Collider&) {
    CloseGate();
}

void GateScript::CloseGate() {
    // A second ball crossing the trigger during the delay stops here and does not schedule another
    // swing.
    if (!open) return;
    open = false;
    Invoke("CloseGateEvent", delay);
    gateEvent.Invoke(false);
}

void GateScript::CloseGateEvent() {
    Swing(0.0f, tweenNameClose);
}

void GateScript::OpenGate() {
    if (open) return;
    open = true;
    Swing(openGateYAngle, tweenNameOpen);
    gateEvent.Invoke(true);
}

void GateScript::PinballNewGame() {
    OpenGate();
}

void GateScript::Swing(float yAngle, const std::string& preset) {
    platform::SceneObject* flap = tweenObject.get();
    if (!flap) return;
    // The angle is absolute, 0 when shut and openGateYAngle when open, so repeated swings do not
    // add up.
    flap->transform().SetLocalEulerAngles({0.0f, yAngle, 0.0f});
    platform::Tween::PlayPreset(*flap, preset);
}

}  // namespace game

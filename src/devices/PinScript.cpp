/*
 * Sends collisions and trigger entries through one latch, so whichever comes first raises the
 * event and later ones are ignored until PinballNewGame.
 */
#include "devices/PinScript.h"

namespace game {

TB_REGISTER_TYPE(PinScript);

void PinScript::Reflect(platform::TypeBuilder<PinScript>& t) {
    t.Field("pinHitEvent", &PinScript::pinHitEvent)
        .Operation("hitImpl", &PinScript::hitImpl)
        .Operation("PinballNewGame", &PinScript::PinballNewGame);
}

void PinScript::OnCollisionEnter(const platform::Collision&) {
    hitImpl();
}

void PinScript::OnTriggerEnter(platform::Collider&) {
    hitImpl();
}

void PinScript::hitImpl() {
    if (hit) return;
    // Set before the event, so a listener that calls hitImpl again does not raise it twice.
    hit = true;
    pinHitEvent.Invoke();
}

void PinScript::PinballNewGame() {
    hit = false;
}

}  // namespace game

#include "devices/HitCounterScript.h"

namespace game {

TB_REGISTER_TYPE(HitCounterScript);

void HitCounterScript::Reflect(platform::TypeBuilder<HitCounterScript>& t) {
    t.Field("eventCount", &HitCounterScript::eventCount)
        .Field("hitCounterEvent", &HitCounterScript::hitCounterEvent)
        .Operation("DecreaseCounter", &HitCounterScript::DecreaseCounter)
        .Operation("ResetHitCount", &HitCounterScript::ResetHitCount)
        .Operation("DecreaseCounterImpl", &HitCounterScript::DecreaseCounterImpl)
        .Operation("PinballNewGame", &HitCounterScript::PinballNewGame);
}

void HitCounterScript::DecreaseCounter() {
    ++_eventCount;
    // Only the request that reaches the target schedules: the ones after it, while the
    // event is pending, count on without a second event.
    if (_eventCount == eventCount) Invoke("DecreaseCounterImpl", kEventDelay);
}

void HitCounterScript::ResetHitCount() {
    _eventCount = 0;
}

void HitCounterScript::DecreaseCounterImpl() {
    _eventCount = 0;
    hitCounterEvent.Invoke();
}

void HitCounterScript::PinballNewGame() {
    _eventCount = 0;
}

}  // namespace game

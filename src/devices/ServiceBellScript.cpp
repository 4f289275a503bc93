#include "devices/ServiceBellScript.h"

namespace game {

TB_REGISTER_TYPE(ServiceBellScript);

void ServiceBellScript::Reflect(platform::TypeBuilder<ServiceBellScript>& t) {
    t.Field("audioHit", &ServiceBellScript::audioHit)
        .Field("serviceEvent", &ServiceBellScript::serviceEvent);
}

void ServiceBellScript::OnCollisionEnter(const platform::Collision&) {
    // A bell without its ring is silent and reports nothing.
    if (!audioHit) return;
    audioHit->Play();
    serviceEvent.Invoke();
}

}  // namespace game

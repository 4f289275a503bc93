#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

class ServiceBellEvent : public platform::WiredEvent<> {};

// A bell that rings and reports each time something strikes it.
class ServiceBellScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ServiceBellScript";
    static void Reflect(platform::TypeBuilder<ServiceBellScript>& t);

    platform::Ref<platform::AudioSource> audioHit;
    ServiceBellEvent serviceEvent;

    void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace game

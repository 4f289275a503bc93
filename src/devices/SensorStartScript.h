/*
 * Passes each trigger entry straight on to whatever is wired to onStart, keeping no state between
 * entries.
 */
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"

namespace game {

class SensorStartEvent : public platform::WiredEvent<> {};

// Reports every entry into its trigger volume.
class SensorStartScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SensorStartScript";
    static void Reflect(platform::TypeBuilder<SensorStartScript>& t) {
        t.Field("onStart", &SensorStartScript::onStart);
    }

    SensorStartEvent onStart;

    // The collider is ignored, so two colliders entering give two invocations.
    void OnTriggerEnter(platform::Collider&) override { onStart.Invoke(); }
};

}  // namespace game

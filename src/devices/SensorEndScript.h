#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"

namespace game {

class PinballScript;

class SensorEndEvent : public platform::WiredEvent<> {};

// The drain: removes a lost ball and, when none is left, serves the next one.
class SensorEndScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SensorEndScript";
    static void Reflect(platform::TypeBuilder<SensorEndScript>& t);

    platform::Ref<PinballScript> pinball;
    platform::Ref<platform::AudioSource> audioSourceEnd;
    platform::Ref<platform::AudioSource> audioSourceStart;
    SensorEndEvent onEnd;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    bool CreateNewBallInPlunger();
    // Plays `audioSourceStart`; called 0.1 s (game time) after a ball is served.
    void PlayStartSound();
};

}  // namespace game

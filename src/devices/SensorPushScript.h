#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class SensorPushEvent : public platform::WiredEvent<> {};

// A kicker: a ball that enters is pushed out along the sensor's forward axis after a delay.
class SensorPushScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SensorPushScript";
    static void Reflect(platform::TypeBuilder<SensorPushScript>& t);

    SensorPushEvent onPush;
    float force = 0.0f;
    float delay = 1.0f;
    bool sensorEnabled = true;
    bool sensorAutodisable = false;
    bool useForceRange = false;
    std::vector<float> forceRandomRange;
    platform::Ref<platform::AudioSource> audioRelease;
    // A saucer: while its push is due, the ball is drawn to the kicker's centre (in the plane
    // square to its up axis) at this rate per second, so the push always finds it. A ball
    // taken out of the sensor (a teleport, a rescue) is let go. 0 holds nothing.
    float holdStrength = 0.0f;
    // A ball that comes in faster than this (units per second) rattles through uncaught; 0
    // catches every ball.
    float holdMaxSpeed = 0.0f;

    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void Push();

private:
    void Hold(platform::Rigidbody* body);

    platform::Ref<platform::Rigidbody> rigidbodyHit;
    // The ball to hold: the one waiting for the push, until it is pushed or taken away.
    platform::Ref<platform::Rigidbody> held_;
};

}  // namespace game

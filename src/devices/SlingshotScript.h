#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"

namespace game {

class SlingshotEvent : public platform::WiredEvent<> {};

// The rubber face of a slingshot: a ball that strikes it is kicked away across the face, as a
// sling's coil snaps the rubber out. Sits on the face's own collider; the face's local x axis
// is its normal (either sign: the kick goes away from the side the ball came from).
class SlingshotScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SlingshotScript";
    static void Reflect(platform::TypeBuilder<SlingshotScript>& t);

    // Speed added to the ball, units per second, away from the face.
    float kick = 30.0f;
    // Slower touches (units per second toward the face) do not fire the sling.
    float minSpeed = 1.0f;
    // Seconds after a kick before the sling can fire again.
    float rearmSeconds = 0.1f;
    platform::Ref<platform::AudioSource> audioKick;
    SlingshotEvent onKick;

    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    double lastKick_ = -1e9;
};

}  // namespace game

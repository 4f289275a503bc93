#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace game {

class PinballScript;
class SensorPushScript;

// A trigger volume that swallows the ball and, after a short delay, has the table controller
// serve it again at the destination.
class TeleportScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TeleportScript";
    static void Reflect(platform::TypeBuilder<TeleportScript>& t);

    platform::Ref<PinballScript> pinball;
    // Armed when a ball is swallowed, so that it kicks the ball that comes back.
    platform::Ref<SensorPushScript> sensorPush;
    platform::Ref<platform::SceneObject> positionTo;
    float delay = 0.5f;
    platform::Ref<platform::AudioSource> audioDrop;
    platform::Ref<platform::AudioSource> audioPush;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void Teleport();

    bool isTemporaryDisabled() const { return temporaryDisabled; }
    // Balls swallowed and balls sent on so far: a watcher tells a warp from a drain by them.
    int ballsSwallowed() const { return ballsSwallowed_; }
    int ballsSent() const { return ballsSent_; }

private:
    bool temporaryDisabled = false;
    bool isExtraBall = false;
    int ballsSwallowed_ = 0;
    int ballsSent_ = 0;
};

}  // namespace game

#include "devices/TeleportScript.h"

#include "devices/SensorPushScript.h"
#include "platform/core/Log.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(TeleportScript);

void TeleportScript::Reflect(platform::TypeBuilder<TeleportScript>& t) {
    t.Field("pinball", &TeleportScript::pinball)
        .Field("sensorPush", &TeleportScript::sensorPush)
        .Field("positionTo", &TeleportScript::positionTo)
        .Field("delay", &TeleportScript::delay)
        .Field("audioDrop", &TeleportScript::audioDrop)
        .Field("audioPush", &TeleportScript::audioPush)
        .Operation("Teleport", &TeleportScript::Teleport);
}

void TeleportScript::Start() {
    if (!pinball) platform::Log::Error("TeleportScript pinball is null");
    if (!positionTo) platform::Log::Error("TeleportScript positionTo is null");
}

void TeleportScript::OnTriggerEnter(platform::Collider& other) {
    if (temporaryDisabled) return;
    auto* ball = other.GetComponent<BallScript>();
    // A ball already on its way out (taken by another volume this step) is not taken twice.
    if (!ball || ball->object().destroyPending()) return;
    // Without a controller or a destination a swallowed ball would never come back; the
    // teleport lets it roll on instead.
    if (!pinball || !positionTo) return;
    isExtraBall = ball->extraBall;
    ++ballsSwallowed_;
    pinball->DestroyBall(&ball->object());
    if (sensorPush) sensorPush->sensorEnabled = true;
    if (audioDrop) audioDrop->Play();
    Invoke("Teleport", delay);
}

void TeleportScript::OnTriggerExit(platform::Collider&) {
    temporaryDisabled = false;
}

void TeleportScript::Teleport() {
    if (!pinball || !positionTo) return;
    if (auto* arrival = positionTo->GetComponent<TeleportScript>()) {
        arrival->temporaryDisabled = true;
    }
    ++ballsSent_;
    pinball->CreateNewBallAtPosition(positionTo.get(), isExtraBall);
    if (audioPush) audioPush->Play();
}

}  // namespace game

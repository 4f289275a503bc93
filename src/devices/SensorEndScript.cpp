/*
 * Treats whatever enters the drain as a ball: it is destroyed and the end sound plays. If the
 * playfield count is then zero and lives allow, a new ball is served and the life counter goes up.
 * onEnd follows only when a ball was served and the game is not over.
 */
#include "devices/SensorEndScript.h"

#include "platform/core/Log.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(SensorEndScript);

void SensorEndScript::Reflect(platform::TypeBuilder<SensorEndScript>& t) {
    t.Field("pinball", &SensorEndScript::pinball)
        .Field("audioSourceEnd", &SensorEndScript::audioSourceEnd)
        .Field("audioSourceStart", &SensorEndScript::audioSourceStart)
        .Field("onEnd", &SensorEndScript::onEnd)
        .Operation("CreateNewBallInPlunger", &SensorEndScript::CreateNewBallInPlunger)
        .Operation("PlayStartSound", &SensorEndScript::PlayStartSound);
}

void SensorEndScript::Start() {
    if (!pinball) platform::Log::Error("SensorEndScript pinball is null");
}

void SensorEndScript::OnTriggerEnter(platform::Collider& other) {
    if (!pinball) return;
    pinball->DestroyBall(&other.object());
    if (audioSourceEnd) audioSourceEnd->Play();
    if (pinball->numberOfBallInPlayfield != 0) return;
    // life counts upward: with maxLife 3 a ball is still served at life 3, but not at 4.
    if (pinball->life > pinball->maxLife) return;
    CreateNewBallInPlunger();
    if (!pinball->IsGameOver()) onEnd.Invoke();
}

// Needs pinball to be set, which OnTriggerEnter has checked; the result is always true.
bool SensorEndScript::CreateNewBallInPlunger() {
    pinball->CreateNewBall(false);
    pinball->life += 1;
    // A delayed call, not a delayed sound: it runs in game time, so a pause holds it back.
    if (audioSourceStart) Invoke("PlayStartSound", 0.1f);
    return true;
}

void SensorEndScript::PlayStartSound() {
    if (audioSourceStart) audioSourceStart->Play();
}

}  // namespace game

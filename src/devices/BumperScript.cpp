/*
 * Splits each hit into an immediate and a delayed part. Both contact callbacks pass the body to
 * Bump, which pushes it, plays the sound, raises the event and schedules LightOn; that in turn
 * schedules LightOff. The score is sent from LightOn, not from Bump, so calling LightOn directly
 * also pays.
 */
#include "devices/BumperScript.h"

namespace game {

TB_REGISTER_TYPE(BumperScript);

namespace {
const platform::Name kAddScore("AddScore");
const platform::Name kLightOn("LightOn");
const platform::Name kLightOff("LightOff");
constexpr float kFlashDelay = 0.1f;
}  // namespace

void BumperScript::Reflect(platform::TypeBuilder<BumperScript>& t) {
    t.Field("radius", &BumperScript::radius)
        .Field("power", &BumperScript::power)
        .Field("explosionTransform", &BumperScript::explosionTransform)
        .Field("lightBumper", &BumperScript::lightBumper)
        .Field("lightScript", &BumperScript::lightScript)
        .Field("audioSourceCollision", &BumperScript::audioSourceCollision)
        .Field("animator", &BumperScript::animator)
        .Field("score", &BumperScript::score)
        .Field("bumperTriggerEvent", &BumperScript::bumperTriggerEvent)
        .Operation("Bump", &BumperScript::Bump)
        .Operation("LightOn", &BumperScript::LightOn)
        .Operation("LightOff", &BumperScript::LightOff)
        .Operation("PlaySound", &BumperScript::PlaySound);
}

void BumperScript::Start() {
    LightOff();
    // LightOff handles only lightBumper, so this lamp is put out separately.
    if (lightScript) lightScript->SetLightOff();
}

void BumperScript::OnCollisionEnter(const platform::Collision& collision) {
    Bump(collision.rigidbody);
}

void BumperScript::OnTriggerEnter(platform::Collider& other) {
    Bump(other.attachedRigidbody());
}

void BumperScript::Bump(platform::Rigidbody* body) {
    // Without a rigidbody there is nothing to push, but the sound, event, flash and score still
    // follow.
    if (body) {
        const platform::Vector3 centre = explosionTransform
                                             ? explosionTransform->transform().position()
                                             : transform().position();
        body->AddExplosionForce(power, centre, radius);
    }
    Invoke(kLightOn, kFlashDelay);
    PlaySound();
    bumperTriggerEvent.Invoke();
}

void BumperScript::LightOn() {
    if (lightBumper) lightBumper->SetEnabled(true);
    if (lightScript) lightScript->SetLightOn();
    // Counted from the moment the lamp lights: a hit at 0 s lights it at 0.1 s and puts it out at
    // 0.2 s.
    Invoke(kLightOff, kFlashDelay);
    SendMessageUpwards(kAddScore, score);
}

void BumperScript::LightOff() {
    if (lightBumper) lightBumper->SetEnabled(false);
}

void BumperScript::PlaySound() {
    if (audioSourceCollision) audioSourceCollision->Play();
}

}  // namespace game

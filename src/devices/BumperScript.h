#pragma once

#include "lights/LightScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"

namespace game {

class BumperTriggerEvent : public platform::WiredEvent<> {};

// A pop bumper: a ball that hits it (or enters its trigger) is pushed away from its centre at
// once, with a sound and the trigger event; a tenth of a second later (scaled time) its lamp
// flashes for a tenth of a second and it pays. Every hit schedules its own flash and payment.
class BumperScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BumperScript";
    static void Reflect(platform::TypeBuilder<BumperScript>& t);

    float radius = 5.0f;
    float power = 10.0f;
    platform::Ref<platform::SceneObject> explosionTransform;
    platform::Ref<platform::Light> lightBumper;
    platform::Ref<LightScript> lightScript;
    platform::Ref<platform::AudioSource> audioSourceCollision;
    platform::Ref<platform::Animator> animator;
    int score = 75;
    BumperTriggerEvent bumperTriggerEvent;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;

    void Bump(platform::Rigidbody* body);
    void LightOn();
    void LightOff();
    void PlaySound();
};

}  // namespace game

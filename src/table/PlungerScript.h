#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class FlipperScript;

// Raised with the plunger's new armed state (or its negation) when it changes.
class PlungerEnableEvent : public platform::WiredEvent<bool> {};
class PlungerEnableInvertEvent : public platform::WiredEvent<bool> {};

// The ball launcher at the foot of the plunger lane: a landing ball arms it, a pull shrinks
// it, a release throws the ball up the lane.
class PlungerScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PlungerScript";
    static void Reflect(platform::TypeBuilder<PlungerScript>& t);

    std::vector<platform::Ref<FlipperScript>> flippers;
    bool isThrowing = false;
    float addIncrement = 5.0f;
    float maxAdd = 100.0f;
    float forceMultiplier = 1.5f;
    platform::Ref<platform::AudioSource> audioRelease;
    std::string tweenNameResetZ;
    PlungerEnableEvent plungerEnableEvent;
    PlungerEnableEvent plungerEnableInvertEvent;

    bool plungerEnabled() const { return _plungerEnabled; }
    void SetPlungerEnabled(bool value);

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void Release();
    void Hold();
    void BlockFlippers(bool block);

private:
    platform::Vector3 startScale{1.0f};
    platform::Ref<platform::Rigidbody> rigidbodyHit;
    std::string buttonKey = "Fire1";
    float add = 0.0f;
    bool _plungerEnabled = false;
};

}  // namespace game

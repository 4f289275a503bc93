/*
 * Declares a target that latches on its first contact, solid or trigger, and re-arms at a new
 * game.
 */
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"

namespace game {

class PinHitEvent : public platform::WiredEvent<> {};

// A stand-up target that reports its first hit of each game.
class PinScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PinScript";
    static void Reflect(platform::TypeBuilder<PinScript>& t);

    PinHitEvent pinHitEvent;

    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Shared by both contact callbacks and also registered as an operation; raises pinHitEvent
    // unless already hit.
    void hitImpl();
    void PinballNewGame();

    bool isHit() const { return hit; }

private:
    bool hit = false;
};

}  // namespace game

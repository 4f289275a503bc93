#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"

namespace game {

class BasicLaser_C;

class LaserEffectRemoveEvent : public platform::WiredEvent<> {};
class LaserEffectHitEvent : public platform::WiredEvent<> {};

// A laser barrier: a beam with a solid box on this object that the ball strikes. Each contact
// plays the hit sound and raises the hit event; RemoveLaser switches the whole barrier off
// (the ball then passes), AddLaser and every new game switch it back on.
class LaserEffectScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LaserEffectScript";
    static void Reflect(platform::TypeBuilder<LaserEffectScript>& t);

    platform::Ref<platform::AudioSource> laserHit;
    platform::Ref<platform::AudioSource> laserRemove;
    platform::Ref<BasicLaser_C> basicLaser;
    LaserEffectRemoveEvent laserEffectRemoveEvent;
    LaserEffectHitEvent laserEffectHitEvent;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void RemoveLaser();
    void AddLaser();
    void PinballNewGame();

    bool removed() const { return _remove; }

private:
    platform::Ref<platform::BoxCollider> boxCollider;
    platform::Ref<platform::LineRenderer> lineRenderer;
    bool _remove = false;
};

}  // namespace game

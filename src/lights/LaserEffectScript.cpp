/*
 * Runs a barrier that is either up or removed, with _remove recording which. RemoveLaser and
 * AddLaser switch the box, the line and the beam together, so what is seen and what blocks stay in
 * step.
 */
#include "lights/LaserEffectScript.h"

#include "lights/BasicLaser_C.h"

namespace game {

TB_REGISTER_TYPE(LaserEffectScript);

void LaserEffectScript::Reflect(platform::TypeBuilder<LaserEffectScript>& t) {
    t.Field("laserHit", &LaserEffectScript::laserHit)
        .Field("laserRemove", &LaserEffectScript::laserRemove)
        .Field("basicLaser", &LaserEffectScript::basicLaser)
        .Field("laserEffectRemoveEvent", &LaserEffectScript::laserEffectRemoveEvent)
        .Field("laserEffectHitEvent", &LaserEffectScript::laserEffectHitEvent)
        .Operation("RemoveLaser", &LaserEffectScript::RemoveLaser)
        .Operation("AddLaser", &LaserEffectScript::AddLaser)
        .Operation("PinballNewGame", &LaserEffectScript::PinballNewGame);
}

void LaserEffectScript::Start() {
    // The line renderer is taken from the beam's object, while the box is taken from this one.
    if (basicLaser) lineRenderer = basicLaser->object().GetComponent<platform::LineRenderer>();
    boxCollider = GetComponent<platform::BoxCollider>();
}

void LaserEffectScript::OnCollisionEnter(const platform::Collision&) {
    if (laserHit) laserHit->Play();
    laserEffectHitEvent.Invoke();
}

void LaserEffectScript::RemoveLaser() {
    if (_remove) return;
    if (laserRemove) laserRemove->Play();
    if (boxCollider) boxCollider->SetEnabled(false);
    if (lineRenderer) lineRenderer->SetEnabled(false);
    if (basicLaser) basicLaser->SetEnabled(false);
    // Set before the event goes out, so a listener that calls RemoveLaser again returns at once
    // and one that calls AddLaser keeps its result.
    _remove = true;
    laserEffectRemoveEvent.Invoke();
}

// Needs no guard: repeating it on a standing barrier leaves the same state.
void LaserEffectScript::AddLaser() {
    if (boxCollider) boxCollider->SetEnabled(true);
    if (lineRenderer) lineRenderer->SetEnabled(true);
    if (basicLaser) basicLaser->SetEnabled(true);
    _remove = false;
}

void LaserEffectScript::PinballNewGame() {
    AddLaser();
}

}  // namespace game

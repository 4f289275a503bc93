/*
 * Charges and fires the plunger. A collision records the body and enables input; holding the
 * button, or a touch that began on the plunger, builds up add, which Hold shows by shortening the
 * object along z. Letting go calls Release, which turns add into an impulse, plays the return
 * tween and disables the plunger until the next contact.
 */
#include "table/PlungerScript.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "table/FlipperScript.h"
#include "table/TouchPick.h"

namespace game {

TB_REGISTER_TYPE(PlungerScript);

void PlungerScript::Reflect(platform::TypeBuilder<PlungerScript>& t) {
    t.Field("flippers", &PlungerScript::flippers)
        .Field("isThrowing", &PlungerScript::isThrowing)
        .Field("addIncrement", &PlungerScript::addIncrement)
        .Field("maxAdd", &PlungerScript::maxAdd)
        .Field("forceMultiplier", &PlungerScript::forceMultiplier)
        .Field("audioRelease", &PlungerScript::audioRelease)
        .Field("tweenNameResetZ", &PlungerScript::tweenNameResetZ)
        .Field("plungerEnableEvent", &PlungerScript::plungerEnableEvent)
        .Field("plungerEnableInvertEvent", &PlungerScript::plungerEnableInvertEvent)
        .Operation("Release", &PlungerScript::Release)
        .Operation("Hold", &PlungerScript::Hold)
        .Operation("BlockFlippers", &PlungerScript::BlockFlippers);
}

void PlungerScript::SetPlungerEnabled(bool value) {
    // Listeners hear only real changes, and are told before the field is updated.
    if (value != _plungerEnabled) {
        plungerEnableEvent.Invoke(value);
        plungerEnableInvertEvent.Invoke(!value);
    }
    _plungerEnabled = value;
}

void PlungerScript::Start() {
    startScale = transform().localScale();
}

void PlungerScript::OnCollisionEnter(const platform::Collision& collision) {
    rigidbodyHit = collision.rigidbody;
    SetPlungerEnabled(true);
}

void PlungerScript::Update() {
    using platform::Input;
    if (!_plungerEnabled || platform::Time::timeScale() == 0.0f) return;
    if (Input::touchCount() == 0) {
        if (Input::GetButtonDown(buttonKey)) isThrowing = true;
        if (Input::GetButtonUp(buttonKey)) {
            isThrowing = false;
            Release();
            // Cleared after Release, which still needs add for the strength of the impulse.
            add = 0.0f;
        }
    } else {
        // Only the first touch counts. It must begin on the plunger but may end anywhere.
        const platform::Touch touch = Input::GetTouch(0);
        if (touch.phase == platform::TouchPhase::Began) {
            if (TouchLandsOn(touch, object())) {
                // This touch may also lie in a flipper's screen quarter, so the flippers are held
                // off until it ends.
                BlockFlippers(true);
                isThrowing = true;
            }
        } else if (isThrowing && touch.phase == platform::TouchPhase::Ended) {
            BlockFlippers(false);
            isThrowing = false;
            Release();
            add = 0.0f;
        }
    }
    if (isThrowing) {
        // Grows once per frame: with addIncrement 0.02 and maxAdd 0.5, the pull is full after
        // about 25 frames.
        add += addIncrement;
        if (add > maxAdd) add = maxAdd;
        Hold();
    }
}

void PlungerScript::Hold() {
    transform().SetLocalScale({startScale.x, startScale.y, startScale.z - add});
}

void PlungerScript::Release() {
    // A z scale of 1 or more counts as no pull: from a start of 1, add 0.3 gives 0.7 and goes on
    // to fire.
    if (transform().localScale().z >= 1.0f) return;
    if (rigidbodyHit) {
        rigidbodyHit->AddForce(transform().forward() * add * forceMultiplier,
                               platform::ForceMode::Impulse);
        // Forgotten once pushed, so one contact gives at most one impulse.
        rigidbodyHit.reset();
    }
    platform::Tween::PlayPreset(object(), tweenNameResetZ);
    if (audioRelease) audioRelease->Play();
    SetPlungerEnabled(false);
}

void PlungerScript::BlockFlippers(bool block) {
    for (const auto& flipper : flippers) {
        if (flipper) flipper->blockTouch = block;
    }
}

}  // namespace game

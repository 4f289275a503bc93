/*
 * Reads the button or the first touch each frame and turns a held pull into a growing force.
 * Either input sets isThrowing, the last block of Update ramps the force while it is set, and Let
 * ends the pull.
 */
#include "devices/SpringScript.h"

#include "platform/input/Input.h"
#include "table/FlipperScript.h"
#include "table/TouchPick.h"

namespace game {

TB_REGISTER_TYPE(SpringScript);

void SpringScript::Reflect(platform::TypeBuilder<SpringScript>& t) {
    t.Field("constForce", &SpringScript::constForce)
        .Field("isThrowing", &SpringScript::isThrowing)
        .Field("addIncrement", &SpringScript::addIncrement)
        .Field("add", &SpringScript::add)
        .Field("maxAdd", &SpringScript::maxAdd)
        .Field("flippers", &SpringScript::flippers)
        .Operation("BlockFlippers", &SpringScript::BlockFlippers);
}

void SpringScript::SetForce(const platform::Vector3& force) {
    if (constForce) constForce->force = force;
}

// The force must be zeroed here, since Update writes it only during a pull; clearing add makes the
// next pull start from nothing.
void SpringScript::Let() {
    add = 0.0f;
    isThrowing = false;
    SetForce({0.0f, 0.0f, 0.0f});
}

void SpringScript::Update() {
    using platform::Input;
    // The button is read only while no finger is down.
    if (Input::touchCount() == 0) {
        if (Input::GetButtonDown(buttonKey)) isThrowing = true;
        if (Input::GetButtonUp(buttonKey)) Let();
    } else {
        const platform::Touch touch = Input::GetTouch(0);
        if (touch.phase == platform::TouchPhase::Began) {
            if (TouchLandsOn(touch, object())) {
                BlockFlippers(true);
                isThrowing = true;
            }
        } else if (isThrowing && touch.phase == platform::TouchPhase::Ended) {
            BlockFlippers(false);
            Let();
        }
    }
    if (isThrowing) {
        add += addIncrement;
        // With the default 5 per frame and a limit of 100, the force reaches its full value on the
        // 20th frame and holds there.
        if (add > maxAdd) add = maxAdd;
        SetForce({0.0f, 0.0f, -add});
    }
}

void SpringScript::BlockFlippers(bool block) {
    for (const auto& flipper : flippers) {
        if (flipper) flipper->blockTouch = block;
    }
}

}  // namespace game

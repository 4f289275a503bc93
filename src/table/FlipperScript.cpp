/*
 * Turns touches or a named button into motor commands for one hinge. Each unpaused frame Update
 * works out pressed afresh and calls Flip or Reset, which change the local motor copy and hand it
 * to the joint through WriteMotor. The game-over and new-game messages only switch blockTouch,
 * which stops touch and button alike.
 */
#include "table/FlipperScript.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(FlipperScript);

void FlipperScript::Reflect(platform::TypeBuilder<FlipperScript>& t) {
    t.Field("pinball", &FlipperScript::pinball)
        .Field("hinge", &FlipperScript::hinge)
        .Field("targetVel", &FlipperScript::targetVel)
        .Field("power", &FlipperScript::power)
        .Field("inputKeyName", &FlipperScript::inputKeyName)
        .Field("isRight", &FlipperScript::isRight)
        .Field("blockTouch", &FlipperScript::blockTouch)
        .Field("audioSourceUp", &FlipperScript::audioSourceUp)
        .Field("audioSourceDown", &FlipperScript::audioSourceDown)
        .Operation("Flip", &FlipperScript::Flip)
        .Operation("Reset", &FlipperScript::Reset)
        .Operation("PinballGameOver", &FlipperScript::PinballGameOver)
        .Operation("PinballNewGame", &FlipperScript::PinballNewGame);
}

void FlipperScript::Start() {
    platform::Time::SetTargetFrameRate(60);
    if (!hinge) return;
    motor = hinge->motor();
    // No force until the first Flip sets it to power; Reset changes only the velocity, so the
    // motor does not push before then.
    motor.force = 0.0f;
    motor.targetVelocity = 90.0f;
    motor.freeSpin = false;
    WriteMotor();
}

void FlipperScript::WriteMotor() {
    if (!hinge) return;
    hinge->SetMotor(motor);
    hinge->SetUseMotor(true);
}

void FlipperScript::Update() {
    if (platform::Time::timeScale() == 0.0f) return;
    pressed = false;
    for (int i = 0; i < platform::Input::touchCount(); ++i) {
        FlipTouchScreen(platform::Input::GetTouch(i));
    }
    // Off mobile the button replaces whatever the touches gave; on mobile, or with no pinball set,
    // touches alone decide.
    if (pinball && !pinball->isMobile) pressed = platform::Input::GetButton(inputKeyName);
    if (!blockTouch && pressed) {
        Flip(isRight);
    } else {
        Reset();
    }
}

void FlipperScript::FlipTouchScreen(const platform::Touch& touch) {
    if (blockTouch) {
        pressed = false;
        return;
    }
    // The halves are whole numbers and the tests are strict: on a screen 1080 wide, x 539 is left,
    // 541 is right and 540 counts for neither.
    const float halfWidth = static_cast<float>(platform::Screen::width() / 2);
    const float halfHeight = static_cast<float>(platform::Screen::height() / 2);
    const platform::Vector2 p = touch.position;
    if (!isRight && p.x < halfWidth && p.y < halfHeight) pressed = true;
    if (isRight && p.x > halfWidth && p.y < halfHeight) pressed = true;
}

void FlipperScript::Flip(bool isRightFlipper) {
    motor.force = power;
    motor.targetVelocity = isRightFlipper ? targetVel : -targetVel;
    motor.freeSpin = false;
    WriteMotor();
    // Flip runs on every frame of a press, so audioPlay lets the sound start once; Reset clears it
    // for the next press.
    if (audioSourceUp && !audioPlay) {
        audioPlay = true;
        audioReset = false;
        audioSourceUp->Play();
    }
}

void FlipperScript::Reset() {
    // The opposite sign to Flip: with targetVel 400 the right flipper goes up at 400 and back at
    // -400.
    motor.targetVelocity = isRight ? -targetVel : targetVel;
    motor.freeSpin = false;
    WriteMotor();
    if (audioSourceDown && !audioReset) {
        audioPlay = false;
        audioReset = true;
        audioSourceDown->Play();
        if (pinball) {
            pinball->object().BroadcastMessage("FlipperMove", isRight,
                                               platform::Receiver::NotRequired);
        }
    }
}

void FlipperScript::PinballGameOver() {
    blockTouch = true;
}
void FlipperScript::PinballNewGame() {
    blockTouch = false;
}

}  // namespace game

#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Joints.h"

namespace game {

class PinballScript;

// A flipper on a hinge joint whose motor flips it up or lets it fall back, from touches in
// its lower screen quarter or from its named button. Positive motor speed raises the right
// flipper, negative raises the left one.
class FlipperScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FlipperScript";
    static void Reflect(platform::TypeBuilder<FlipperScript>& t);

    platform::Ref<PinballScript> pinball;
    platform::Ref<platform::HingeJoint> hinge;
    float targetVel = 400.0f;
    float power = 3000.0f;
    std::string inputKeyName = "right";
    bool isRight = true;
    bool blockTouch = false;
    platform::Ref<platform::AudioSource> audioSourceUp;
    platform::Ref<platform::AudioSource> audioSourceDown;

    void Start() override;
    void Update() override;

    void Flip(bool isRightFlipper);
    void Reset();
    void FlipTouchScreen(const platform::Touch& touch);
    void PinballGameOver();
    void PinballNewGame();

    bool isPressed() const { return pressed; }

private:
    void WriteMotor();

    platform::JointMotor motor;
    bool pressed = false;
    bool audioPlay = false;
    bool audioReset = false;
};

}  // namespace game

#pragma once

#include "platform/core/SceneObject.h"

namespace game {

class PinballScript;
class PlungerScript;
class FlipperScript;

// A built-in player for headless runs and demos: pulls the plunger when a ball rests on it and
// flips when a ball comes down at a flipper. It plays through the scripted input, the same
// path as a person's keys, so the table itself cannot tell the difference.
class AutoplayScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AutoplayScript";
    static void Reflect(platform::TypeBuilder<AutoplayScript>& t);

    platform::Ref<PinballScript> pinball;
    platform::Ref<PlungerScript> plunger;
    // Frames a flip is held, and frames of rest after it.
    int flipFrames = 18;
    int restFrames = 4;
    // Frames between game over and pressing New game.
    int newGameDelayFrames = 120;

    void Start() override;
    void Update() override;

private:
    struct FlipperState {
        platform::Ref<FlipperScript> flipper;
        int holdLeft = 0;
        int restLeft = 0;
    };

    void Plunge();
    void Flip(FlipperState& state);
    bool BallComing(const FlipperScript& flipper) const;

    std::vector<FlipperState> flippers_;
    int pullFramesLeft_ = -1;
    int waitFrames_ = 0;
    int gameOverFrames_ = 0;
};

}  // namespace game

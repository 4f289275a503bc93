#pragma once

#include <array>
#include <vector>

#include "platform/core/SceneObject.h"

namespace game {

class PinballScript;
class PlungerScript;
class FlipperScript;
class BallScript;

// A built-in player for headless runs and demos. It plays through the scripted input, the same
// path as a person's keys, so the table itself cannot tell the difference. It serves with the
// plunger, predicts where and when each ball will meet a resting flipper, strikes fast balls
// just before they arrive, catches slow ones on a raised flipper and cradles them, then drops
// the cradled ball and shoots when it has rolled to the point of the bat that has sent shots
// nearest the target it picked. It nudges a ball heading down an outlane or the middle.
class AutoplayScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AutoplayScript";
    static void Reflect(platform::TypeBuilder<AutoplayScript>& t);

    platform::Ref<PinballScript> pinball;
    platform::Ref<PlungerScript> plunger;
    // Frames a strike is held, and frames of rest after it.
    int flipFrames = 12;
    int restFrames = 3;
    // Frames between game over and pressing New game.
    int newGameDelayFrames = 120;
    // Seconds before the predicted contact at which a strike starts: the coil's first part
    // of the stroke and a frame of input.
    float strikeLead = 0.04f;
    // Balls slower than this (units per second, square to the bat) are caught, not struck.
    float catchSpeed = 22.0f;
    // Seconds a cradled ball rests before the aimed shot.
    float cradleSeconds = 0.5f;
    // Seconds between nudges.
    float nudgeSeconds = 0.8f;
    // Seconds a ball may lie still up the table (off the flippers and out of the shooter
    // lane) before the player nudges it free, as a player does with a ball caught on a ledge.
    float stillNudgeSeconds = 3.0f;

    void Start() override;
    void Update() override;

private:
    bool BallLyingStill() const;
    static constexpr int kAimBins = 6;

    enum class Phase { Idle, Striking, Resting, Catching, Cradled, Dropping };

    // A resting flipper in the table's frame (x across, z up the playfield).
    struct Bat {
        platform::Vector3 pivot{0.0f};
        platform::Vector3 along{1.0f, 0.0f, 0.0f};   // toward the tip, at rest
        platform::Vector3 normal{0.0f, 0.0f, 1.0f};  // the bat's upper side, at rest
        platform::Vector3 raised{1.0f, 0.0f, 0.0f};  // toward the tip, raised
    };
    // Where along a bat a ball will meet it, and when.
    struct Arrival {
        bool coming = false;
        float seconds = 0.0f;
        float along = 0.0f;
        float speed = 0.0f;  // square to the bat
    };
    struct Shot {
        bool open = false;
        int bin = 0;
        float seconds = 0.0f;
    };
    struct FlipperState {
        platform::Ref<FlipperScript> flipper;
        Bat bat;
        Phase phase = Phase::Idle;
        int frames = 0;
        float seconds = 0.0f;
        float aimAlong = 0.0f;
        int aimBin = 0;
        Shot shot;
        // Per bin of the point along the bat where an aimed shot was struck: the mean
        // direction (degrees from up the playfield) the ball left in, and how many.
        std::array<float, kAimBins> binAngle{};
        std::array<int, kAimBins> binShots{};
    };

    void Plunge();
    void Play(FlipperState& state, float dt);
    void Press(FlipperState& state, Phase phase);
    void Release(FlipperState& state, Phase phase);
    void Nudge(float dt);
    void ChooseAim(FlipperState& state);
    void LearnShot(FlipperState& state, float dt);

    Bat BatOf(const FlipperScript& flipper) const;
    Arrival Predict(const Bat& bat, const platform::Vector3& p, const platform::Vector3& v) const;
    BallScript* NearestBall(const Bat& bat) const;
    platform::Vector3 Local(const platform::Vector3& world) const;
    platform::Vector3 LocalDir(const platform::Vector3& world) const;
    platform::Vector3 BallVelocity(const BallScript& ball) const;

    std::vector<FlipperState> flippers_;
    // Rolling acceleration down the playfield, units/s^2.
    float slope_ = 0.0f;
    int pullFramesLeft_ = -1;
    int waitFrames_ = 0;
    int gameOverFrames_ = 0;
    float sinceNudge_ = 0.0f;
    float stillFor_ = 0.0f;
};

}  // namespace game

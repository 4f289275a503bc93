#include "game/AutoplayScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputService.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "table/BallScript.h"
#include "table/FlipperScript.h"
#include "table/PinballScript.h"
#include "table/PlungerScript.h"

namespace game {

TB_REGISTER_TYPE(AutoplayScript);
namespace {

// The table's flipper: from the pivot to the tip, and its half width at each end.
constexpr float kBatLength = 1.66f;
constexpr float kPivotHalfWidth = 0.24f;
constexpr float kTipHalfWidth = 0.11f;
constexpr float kBallRadius = 0.27f;
// How far ahead a ball's path is followed, and in what steps.
constexpr float kHorizon = 0.8f;
constexpr float kPredictStep = 1.0f / 240.0f;
// Where the lanes beside the flippers begin, across from the centre line, and their height.
constexpr float kOutlaneX = 3.7f;
constexpr float kOutlaneTop = -1.5f;
constexpr float kOutlaneBottom = -5.8f;
// The shooter lane's inner edge, and the speed (units/s) below which a ball lies still.
constexpr float kShooterLaneX = 4.7f;
constexpr float kStillSpeed = 0.05f;
// Directions (degrees from straight up the playfield, + toward +x) a shot may aim at.
constexpr float kTargets[] = {-30.0f, 0.0f, 30.0f};

platform::ScriptedInput* Script() {
    platform::InputService* input = platform::InputService::Current();
    return input ? &input->scripted() : nullptr;
}

float HalfWidth(float along) {
    const float t = std::clamp(along / kBatLength, 0.0f, 1.0f);
    return kPivotHalfWidth + (kTipHalfWidth - kPivotHalfWidth) * t;
}

float Heading(const platform::Vector3& v) {
    return std::atan2(v.x, v.z) * platform::math::kRad2Deg;
}

}  // namespace

void AutoplayScript::Reflect(platform::TypeBuilder<AutoplayScript>& t) {
    t.Field("pinball", &AutoplayScript::pinball)
        .Field("plunger", &AutoplayScript::plunger)
        .Field("flipFrames", &AutoplayScript::flipFrames)
        .Field("restFrames", &AutoplayScript::restFrames)
        .Field("newGameDelayFrames", &AutoplayScript::newGameDelayFrames)
        .Field("strikeLead", &AutoplayScript::strikeLead)
        .Field("catchSpeed", &AutoplayScript::catchSpeed)
        .Field("cradleSeconds", &AutoplayScript::cradleSeconds)
        .Field("nudgeSeconds", &AutoplayScript::nudgeSeconds)
        .Field("stillNudgeSeconds", &AutoplayScript::stillNudgeSeconds);
}

void AutoplayScript::Start() {
    for (FlipperScript* flipper : scene().FindComponents<FlipperScript>()) {
        FlipperState state;
        state.flipper = flipper;
        flippers_.push_back(state);
    }
}

platform::Vector3 AutoplayScript::Local(const platform::Vector3& world) const {
    return pinball->transform().InverseTransformPoint(world);
}

platform::Vector3 AutoplayScript::LocalDir(const platform::Vector3& world) const {
    return pinball->transform().InverseTransformDirection(world);
}

platform::Vector3 AutoplayScript::BallVelocity(const BallScript& ball) const {
    const auto* body = ball.GetComponent<platform::Rigidbody>();
    return body ? LocalDir(body->velocity()) : platform::Vector3(0.0f);
}

AutoplayScript::Bat AutoplayScript::BatOf(const FlipperScript& flipper) const {
    Bat bat;
    const platform::Transform& t = flipper.transform();
    bat.pivot = Local(t.position());
    platform::Vector3 along = LocalDir(t.right());
    along.y = 0.0f;
    bat.along = glm::normalize(along);
    bat.normal = platform::Vector3(-bat.along.z, 0.0f, bat.along.x);
    if (bat.normal.z < 0.0f) bat.normal = -bat.normal;
    // Raised: turned through the stroke about the hinge's axis.
    bat.raised = bat.along;
    if (const platform::HingeJoint* hinge = flipper.hinge.get()) {
        const platform::JointLimits& limits = hinge->limits;
        const float stroke = std::abs(limits.min) > std::abs(limits.max) ? limits.min : limits.max;
        const platform::Vector3 axis = t.TransformDirection(hinge->axis);
        const platform::Vector3 turned =
            platform::math::AngleAxis(stroke - hinge->angle(), axis) * t.right();
        platform::Vector3 raised = LocalDir(turned);
        raised.y = 0.0f;
        bat.raised = glm::normalize(raised);
    }
    return bat;
}

AutoplayScript::Arrival AutoplayScript::Predict(const Bat& bat, const platform::Vector3& p,
                                                const platform::Vector3& v) const {
    Arrival arrival;
    for (float t = 0.0f; t <= kHorizon; t += kPredictStep) {
        const platform::Vector3 at = p + v * t + platform::Vector3(0, 0, -0.5f * slope_ * t * t);
        const platform::Vector3 offset = at - bat.pivot;
        const float along = glm::dot(offset, bat.along);
        const float above = glm::dot(offset, bat.normal);
        if (along < -0.3f || along > kBatLength + 0.15f) {
            // Below the bat's line and past it: this bat will not see the ball.
            if (above < 0.0f) return arrival;
            continue;
        }
        if (above <= kBallRadius + HalfWidth(along) + 0.02f) {
            const platform::Vector3 velocity = v + platform::Vector3(0, 0, -slope_ * t);
            arrival.coming = true;
            arrival.seconds = t;
            arrival.along = along;
            arrival.speed = -glm::dot(velocity, bat.normal);
            return arrival;
        }
    }
    return arrival;
}

BallScript* AutoplayScript::NearestBall(const Bat& bat) const {
    BallScript* nearest = nullptr;
    float best = 1e9f;
    for (const auto& ball : pinball->balls()) {
        if (!ball) continue;
        const platform::Vector3 p = Local(ball->transform().position());
        const float d = glm::length(platform::Vector2(p.x - bat.pivot.x, p.z - bat.pivot.z));
        if (d < best) {
            best = d;
            nearest = ball.get();
        }
    }
    return nearest;
}

void AutoplayScript::Update() {
    if (!pinball || platform::Time::timeScale() == 0.0f) return;
    // After game over the player presses New game, a moment later.
    if (pinball->IsGameOver()) {
        gameOverFrames_ += 1;
        if (gameOverFrames_ >= newGameDelayFrames) {
            gameOverFrames_ = 0;
            pinball->NewGame();
        }
        return;
    }
    gameOverFrames_ = 0;
    const float dt = platform::Time::deltaTime();
    // A rolling ball takes 5/7 of the slope's pull.
    slope_ = std::max(0.0f, -LocalDir(platform::Physics::gravity()).z) * 5.0f / 7.0f;
    Plunge();
    for (FlipperState& state : flippers_) Play(state, dt);
    Nudge(dt);
}

void AutoplayScript::Plunge() {
    platform::ScriptedInput* script = Script();
    if (!script || !plunger) return;
    if (pullFramesLeft_ > 0) {
        if (--pullFramesLeft_ == 0) {
            script->ReleaseButton("Fire1");
            pullFramesLeft_ = -1;
            waitFrames_ = 30;
        }
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (!plunger->plungerEnabled()) return;
    // Mostly full pulls, now and then a soft one that falls back to the plunger.
    pullFramesLeft_ = platform::Random::Range(0, 10) == 0 ? platform::Random::Range(2, 8)
                                                          : platform::Random::Range(18, 26);
    script->PressButton("Fire1");
}

void AutoplayScript::Press(FlipperState& state, Phase phase) {
    if (platform::ScriptedInput* script = Script())
        script->PressButton(state.flipper->inputKeyName);
    state.phase = phase;
    state.frames = 0;
    state.seconds = 0.0f;
}

void AutoplayScript::Release(FlipperState& state, Phase phase) {
    if (platform::ScriptedInput* script = Script())
        script->ReleaseButton(state.flipper->inputKeyName);
    state.phase = phase;
    state.frames = 0;
    state.seconds = 0.0f;
}

void AutoplayScript::ChooseAim(FlipperState& state) {
    // Try every point of the bat once; then aim at a target through the point whose shots
    // went nearest it, now and then trying a neighbour.
    int bin = -1;
    for (int i = 0; i < kAimBins && bin < 0; ++i) {
        if (state.binShots[static_cast<std::size_t>(i)] == 0) bin = i;
    }
    if (bin < 0) {
        const float target = kTargets[platform::Random::Range(0, 3)];
        float best = 1e9f;
        for (int i = 0; i < kAimBins; ++i) {
            const float miss = std::abs(state.binAngle[static_cast<std::size_t>(i)] - target);
            if (miss < best) {
                best = miss;
                bin = i;
            }
        }
        if (platform::Random::Range(0, 5) == 0) {
            bin = std::clamp(bin + (platform::Random::Range(0, 2) == 0 ? -1 : 1), 0, kAimBins - 1);
        }
    }
    state.aimBin = bin;
    // The points span the bat's middle, where a rolling ball can be struck cleanly.
    state.aimAlong = 0.35f + 1.0f * (static_cast<float>(bin) + 0.5f) / kAimBins;
}

void AutoplayScript::LearnShot(FlipperState& state, float dt) {
    if (!state.shot.open) return;
    state.shot.seconds += dt;
    if (state.shot.seconds < 0.12f) return;
    state.shot.open = false;
    BallScript* ball = NearestBall(state.bat);
    if (!ball) return;
    const platform::Vector3 v = BallVelocity(*ball);
    // Only a shot that went up the playfield says where the bat sends the ball.
    if (v.z <= 5.0f) return;
    const std::size_t bin = static_cast<std::size_t>(state.shot.bin);
    const float heading = Heading(v);
    const int n = std::min(state.binShots[bin], 7);
    state.binAngle[bin] =
        (state.binAngle[bin] * static_cast<float>(n) + heading) / static_cast<float>(n + 1);
    state.binShots[bin] += 1;
}

void AutoplayScript::Play(FlipperState& state, float dt) {
    FlipperScript* flipper = state.flipper.get();
    if (!flipper || !Script()) return;
    if (state.phase == Phase::Idle || state.phase == Phase::Resting) state.bat = BatOf(*flipper);
    state.frames += 1;
    state.seconds += dt;
    LearnShot(state, dt);
    BallScript* ball = NearestBall(state.bat);
    const Bat& bat = state.bat;
    platform::Vector3 p(0.0f), v(0.0f);
    if (ball) {
        p = Local(ball->transform().position());
        v = BallVelocity(*ball);
    }
    const platform::Vector3 offset = p - bat.pivot;
    const float along = glm::dot(offset, bat.along);
    const float speed = glm::length(v);

    switch (state.phase) {
        case Phase::Striking:
            if (state.frames >= flipFrames) Release(state, Phase::Resting);
            return;
        case Phase::Resting:
            if (state.frames >= restFrames) state.phase = Phase::Idle;
            return;
        case Phase::Catching: {
            // Held up: the ball rolls down the raised bat toward the pivot and stops there.
            const float alongRaised = glm::dot(offset, bat.raised);
            const bool onBat =
                ball && alongRaised > -0.4f && alongRaised < kBatLength + 0.2f &&
                std::abs(glm::dot(offset, platform::Vector3(-bat.raised.z, 0, bat.raised.x))) <
                    0.9f;
            if (onBat && speed < 1.0f) {
                state.phase = Phase::Cradled;
                state.frames = 0;
                state.seconds = 0.0f;
            } else if (!onBat && state.seconds > 0.6f) {
                Release(state, Phase::Resting);
            } else if (state.seconds > 3.0f) {
                Release(state, Phase::Resting);
            }
            return;
        }
        case Phase::Cradled:
            if (state.seconds > cradleSeconds) {
                ChooseAim(state);
                Release(state, Phase::Dropping);
            }
            return;
        case Phase::Dropping:
            // The ball rolls down the falling bat; strike when it reaches the aimed point.
            if (!ball || state.seconds > 0.8f) {
                state.phase = Phase::Idle;
                return;
            }
            if (along >= state.aimAlong || along > kBatLength - 0.2f) {
                state.shot = Shot{true, state.aimBin, 0.0f};
                Press(state, Phase::Striking);
            }
            return;
        case Phase::Idle:
            break;
    }
    if (!ball) return;
    const float above = glm::dot(offset, bat.normal);
    // A ball lying on the resting bat: catch it if slow, else strike at once.
    if (along > -0.2f && along < kBatLength && above < kBallRadius + HalfWidth(along) + 0.1f &&
        above > 0.0f) {
        if (speed < catchSpeed && along < kBatLength - 0.35f) {
            Press(state, Phase::Catching);
        } else {
            Press(state, Phase::Striking);
        }
        return;
    }
    const Arrival arrival = Predict(bat, p, v);
    if (!arrival.coming) return;
    // Slow balls that will land on the bat short of its tip are caught on the raised bat.
    if (arrival.speed < catchSpeed && arrival.along < kBatLength - 0.45f &&
        arrival.seconds < 0.15f) {
        Press(state, Phase::Catching);
        return;
    }
    if (arrival.seconds <= strikeLead) Press(state, Phase::Striking);
}

bool AutoplayScript::BallLyingStill() const {
    for (const auto& ball : pinball->balls()) {
        if (!ball) continue;
        const platform::Vector3 p = Local(ball->transform().position());
        const bool upTable = p.z > kOutlaneBottom && p.x < kShooterLaneX;
        if (upTable && glm::length(BallVelocity(*ball)) < kStillSpeed) return true;
    }
    return false;
}

void AutoplayScript::Nudge(float dt) {
    sinceNudge_ += dt;
    stillFor_ = BallLyingStill() ? stillFor_ + dt : 0.0f;
    platform::ScriptedInput* script = Script();
    if (script && stillFor_ > stillNudgeSeconds) {
        script->TapKey(platform::Key::T);
        stillFor_ = 0.0f;
        sinceNudge_ = 0.0f;
        return;
    }
    if (sinceNudge_ < nudgeSeconds) return;
    if (!script || flippers_.empty()) return;
    float centre = 0.0f;
    for (const FlipperState& state : flippers_) centre += state.bat.pivot.x;
    centre /= static_cast<float>(flippers_.size());
    for (const auto& ball : pinball->balls()) {
        if (!ball) continue;
        const platform::Vector3 p = Local(ball->transform().position());
        const platform::Vector3 v = BallVelocity(*ball);
        // A moving ball: down the table, or rolling out across the top of an outlane's post.
        const bool falling = v.z < -2.0f;
        const bool outward = (p.x - centre) * v.x > 0.0f && std::abs(v.x) > 2.0f;
        if (!falling && !outward) continue;
        const float across = std::abs(p.x - centre);
        // Heading for an outlane, or down the middle past both flippers' reach.
        const bool outlane = across > kOutlaneX && across < kOutlaneX + 1.2f && p.z < kOutlaneTop &&
                             p.z > kOutlaneBottom;
        bool middle = falling && across < 0.7f && p.z < -6.0f && p.z > -7.6f;
        for (const FlipperState& state : flippers_) {
            if (middle && Predict(state.bat, p, v).coming) middle = false;
        }
        if (outlane || middle) {
            script->TapKey(platform::Key::T);
            sinceNudge_ = 0.0f;
            return;
        }
    }
}

}  // namespace game

#include "game/AutoplayScript.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputService.h"
#include "platform/physics/Rigidbody.h"
#include "table/BallScript.h"
#include "table/FlipperScript.h"
#include "table/PinballScript.h"
#include "table/PlungerScript.h"

namespace game {

TB_REGISTER_TYPE(AutoplayScript);
namespace {

// Reach of a flip, in table units around the pivot, and how far above the flipper to look.
constexpr float kReach = 1.9f;
constexpr float kLeadSeconds = 0.12f;

platform::ScriptedInput* Script() {
    platform::InputService* input = platform::InputService::Current();
    return input ? &input->scripted() : nullptr;
}

}  // namespace

void AutoplayScript::Reflect(platform::TypeBuilder<AutoplayScript>& t) {
    t.Field("pinball", &AutoplayScript::pinball)
        .Field("plunger", &AutoplayScript::plunger)
        .Field("flipFrames", &AutoplayScript::flipFrames)
        .Field("restFrames", &AutoplayScript::restFrames)
        .Field("newGameDelayFrames", &AutoplayScript::newGameDelayFrames);
}

void AutoplayScript::Start() {
    for (FlipperScript* flipper : scene().FindComponents<FlipperScript>()) {
        flippers_.push_back({platform::Ref<FlipperScript>(flipper)});
    }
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
    Plunge();
    for (FlipperState& state : flippers_) Flip(state);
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

bool AutoplayScript::BallComing(const FlipperScript& flipper) const {
    const platform::Transform& table = pinball->transform();
    const platform::Vector3 pivot = table.InverseTransformPoint(flipper.transform().position());
    // The bat lies along its local +x, from the pivot toward the middle of the table.
    const platform::Vector3 bat = table.InverseTransformDirection(flipper.transform().right());
    const platform::Vector3 towardCentre = glm::length(platform::Vector2(bat.x, bat.z)) > 1e-4f
                                               ? glm::normalize(bat)
                                               : platform::Vector3(1, 0, 0);
    for (const auto& ball : pinball->balls()) {
        if (!ball) continue;
        const platform::Vector3 p = table.InverseTransformPoint(ball->transform().position());
        const platform::Vector3 offset = p - pivot;
        const float along = offset.x * towardCentre.x + offset.z * towardCentre.z;
        if (along < -0.4f || along > kReach) continue;
        // Height of the ball above the resting bat at that point of it.
        const float batZ =
            pivot.z + towardCentre.z * along / std::max(std::fabs(towardCentre.x), 0.2f);
        const float above = p.z - batZ;
        const auto* body = ball->GetComponent<platform::Rigidbody>();
        const platform::Vector3 v =
            body ? table.InverseTransformDirection(body->velocity()) : platform::Vector3(0.0f);
        // Strike a little before the ball arrives, earlier the faster it comes.
        const float lead = 0.3f + std::max(0.0f, -v.z) * kLeadSeconds;
        if (above > -0.4f && above < lead && v.z < 2.0f) return true;
    }
    return false;
}

void AutoplayScript::Flip(FlipperState& state) {
    platform::ScriptedInput* script = Script();
    FlipperScript* flipper = state.flipper.get();
    if (!script || !flipper) return;
    if (state.holdLeft > 0) {
        if (--state.holdLeft == 0) {
            script->ReleaseButton(flipper->inputKeyName);
            state.restLeft = restFrames;
        }
        return;
    }
    if (state.restLeft > 0) {
        --state.restLeft;
        return;
    }
    if (BallComing(*flipper)) {
        script->PressButton(flipper->inputKeyName);
        state.holdLeft = flipFrames + platform::Random::Range(0, 4);
    }
}

}  // namespace game

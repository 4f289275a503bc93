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
namespace {

// Reach of a flip, in table units around the pivot, and how far above the flipper to look.
constexpr float kReach = 1.9f;
constexpr float kLookAhead = 1.4f;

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
    const platform::Transform& pivot = flipper.transform();
    const platform::SceneObject& table = pinball->object();
    const platform::Vector3 pivotLocal = table.transform().InverseTransformPoint(pivot.position());
    const float towardCentre = flipper.isRight ? -1.0f : 1.0f;
    for (const auto& ball : pinball->balls()) {
        if (!ball) continue;
        const platform::Vector3 p =
            table.transform().InverseTransformPoint(ball->transform().position());
        const float along = (p.x - pivotLocal.x) * towardCentre;
        const float above = p.z - pivotLocal.z;
        if (along < -0.6f || along > kReach || above < -0.9f || above > kLookAhead) continue;
        const auto* body = ball->GetComponent<platform::Rigidbody>();
        const platform::Vector3 v =
            body ? table.transform().InverseTransformDirection(body->velocity())
                 : platform::Vector3(0.0f);
        // Coming down, or resting on the flipper: hit it.
        if (v.z < 1.0f) return true;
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

#include "game/GameMonitor.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(GameMonitor);
namespace {
// Slower than this (units per second) counts as standing still.
constexpr float kStillSpeed = 0.05f;
}  // namespace

void GameMonitor::Reflect(platform::TypeBuilder<GameMonitor>& t) {
    t.Field("pinball", &GameMonitor::pinball)
        .Field("drain", &GameMonitor::drain)
        .Field("gamesToPlay", &GameMonitor::gamesToPlay)
        .Field("boundsMin", &GameMonitor::boundsMin)
        .Field("boundsMax", &GameMonitor::boundsMax)
        .Field("plungerLaneX", &GameMonitor::plungerLaneX)
        .Field("drainZ", &GameMonitor::drainZ)
        .Field("stuckSeconds", &GameMonitor::stuckSeconds)
        .Field("serveTimeoutSeconds", &GameMonitor::serveTimeoutSeconds);
}

void GameMonitor::Print(const std::string& line) const {
    if (printer_) {
        printer_(line);
    } else {
        std::printf("%s\n", line.c_str());
    }
}

void GameMonitor::Start() {
    if (!pinball) return;
    platform::Ref<GameMonitor> self(this);
    pinball->pinballNewGameEvent.AddListener([self] {
        if (self) self->Print("new game " + std::to_string(self->figures_.games + 1));
    });
    pinball->pinballGameoverEvent.AddListener([self](int score, int cows) {
        if (!self) return;
        Figures& f = self->figures_;
        f.games += 1;
        f.scoreMax = std::max(f.scoreMax, score);
        self->Print("game over " + std::to_string(f.games) + ": score " + std::to_string(score) +
                    ", cows " + std::to_string(cows));
        if (self->gamesToPlay > 0 && f.games >= self->gamesToPlay) {
            if (platform::Application* app = platform::Application::Current()) app->Quit();
        }
    });
}

void GameMonitor::Rescue(BallScript& ball) {
    if (drain) ball.transform().SetPosition(drain->transform().position());
    if (auto* body = ball.GetComponent<platform::Rigidbody>()) {
        body->SetVelocity(platform::Vector3(0.0f));
        body->SetAngularVelocity(platform::Vector3(0.0f));
    }
}

void GameMonitor::FixedUpdate() {
    if (!pinball) return;
    const double now = platform::Time::time();
    // Balls that left the list low down drained (or were swept away at game over); higher
    // up, a device took them and gives them back.
    std::erase_if(tracked_, [&](const Tracked& entry) {
        const bool gone = std::none_of(pinball->balls().begin(), pinball->balls().end(),
                                       [&](const auto& ball) { return ball == entry.ball; });
        if (gone && entry.lastZ > drainZ) {
            away_.push_back(entry.servedAt);
        } else if (gone) {
            figures_.ballSeconds += now - entry.servedAt;
            Print("drain: ball " + std::to_string(figures_.balls) + " after " +
                  std::to_string(static_cast<int>(now - entry.servedAt)) + " s, score " +
                  std::to_string(pinball->score));
        }
        return gone;
    });
    if (!pinball->balls().empty()) {
        lastBallAt_ = now;
    } else if (serveTimeoutSeconds > 0.0f && failure_.empty() &&
               now - lastBallAt_ > serveTimeoutSeconds) {
        failure_ = "no ball on the table for " +
                   std::to_string(static_cast<int>(serveTimeoutSeconds)) +
                   " s: the table does not serve";
        Print(failure_);
        if (platform::Application* app = platform::Application::Current()) app->Quit();
        return;
    }
    const platform::Transform& table = pinball->transform();
    for (const auto& ball : pinball->balls()) {
        if (!ball) continue;
        auto found = std::find_if(tracked_.begin(), tracked_.end(),
                                  [&](const Tracked& entry) { return entry.ball == ball; });
        const platform::Vector3 p = table.InverseTransformPoint(ball->transform().position());
        if (found == tracked_.end()) {
            // Out of a device onto the playfield: the ball it took, back in play.
            if (!away_.empty() && p.x <= plungerLaneX) {
                tracked_.push_back({ball, away_.front(), now, p.z});
                away_.erase(away_.begin());
                continue;
            }
            // A serve at the plunger: no ball still inside a device is coming back.
            away_.clear();
            figures_.balls += 1;
            Print("ball served: game " + std::to_string(figures_.games + 1) + ", ball " +
                  std::to_string(pinball->life));
            tracked_.push_back({ball, now, now, p.z});
            continue;
        }
        found->lastZ = p.z;
        const bool outside =
            glm::any(glm::lessThan(p, boundsMin)) || glm::any(glm::greaterThan(p, boundsMax));
        if (outside) {
            figures_.escapedBalls += 1;
            Print("escaped ball at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                  std::to_string(p.z) + ")");
            Rescue(*ball);
            continue;
        }
        const auto* body = ball->GetComponent<platform::Rigidbody>();
        const float speed = body ? glm::length(body->velocity()) : 0.0f;
        if (speed > kStillSpeed || p.x > plungerLaneX) {
            found->stillSince = now;
        } else if (now - found->stillSince > stuckSeconds) {
            figures_.stuckBalls += 1;
            Print("stuck ball at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")");
            found->stillSince = now;
            Rescue(*ball);
        }
    }
}

}  // namespace game

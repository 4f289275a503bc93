/*
 * Follows balls by comparing the table's ball list with its own tracked list once per fixed step,
 * printing events and adding up figures on the way. A tracked ball missing from the list is first
 * held as vanished; warps whose counters rose claim their balls from there, and the rest are
 * reported as drained. A ball sent on by a warp gets its old entry back before the scan for
 * untracked balls, which would otherwise count it as a new serve. The same scan rescues balls that
 * are out of bounds or still too long.
 */
#include "game/GameMonitor.h"

#include <algorithm>
#include <cstdio>

#include "devices/TeleportScript.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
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

// The warps' present counts are the baseline, so balls they handled earlier are not replayed. The
// listeners are held by the table's events and could be called after this monitor is gone, hence
// the Ref they test first.
void GameMonitor::Start() {
    if (!pinball) return;
    for (TeleportScript* teleport : scene().FindComponents<TeleportScript>(true)) {
        warps_.push_back({teleport, teleport->ballsSwallowed(), teleport->ballsSent()});
    }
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
        // The count already includes the game just ended: with gamesToPlay at 3, the third game
        // over gives 3 >= 3 and quits.
        if (self->gamesToPlay > 0 && f.games >= self->gamesToPlay) {
            if (platform::Application* app = platform::Application::Current()) app->Quit();
        }
    });
}

// Both velocities are cleared so the ball does not carry its old speed and spin on from the new
// position. It stays tracked, so its drain line still comes once it leaves the list.
void GameMonitor::Rescue(BallScript& ball) {
    if (drain) ball.transform().SetPosition(drain->transform().position());
    if (auto* body = ball.GetComponent<platform::Rigidbody>()) {
        body->SetVelocity(platform::Vector3(0.0f));
        body->SetAngularVelocity(platform::Vector3(0.0f));
    }
}

// Time inside a warp is included, because servedAt survives the trip. The sum keeps fractions
// while the line cuts them: 12.9 s adds 12.9 and prints 12.
void GameMonitor::Drained(const Tracked& entry, double now) {
    figures_.ballSeconds += now - entry.servedAt;
    Print("drain: ball " + std::to_string(figures_.balls) + " after " +
          std::to_string(static_cast<int>(now - entry.servedAt)) + " s, score " +
          std::to_string(pinball->score));
}

// Catches up one ball at a time: a stored count of 3 against 5 swallowed runs the inner loop
// twice. A warp's swallows come before its sends, so a ball that went in and was sent on since the
// last step can be matched in one call.
void GameMonitor::FollowWarps() {
    for (Warp& warp : warps_) {
        const TeleportScript* teleport = warp.teleport.get();
        if (!teleport) continue;
        // Of the balls gone this step, the one nearest the warp is the one it swallowed.
        for (; warp.swallowed < teleport->ballsSwallowed(); ++warp.swallowed) {
            // The count still advances here, so a swallow with no vanished ball to match is
            // dropped, not retried.
            if (vanished_.empty()) continue;
            const platform::Vector3 mouth = teleport->transform().position();
            const auto nearest = std::min_element(vanished_.begin(), vanished_.end(),
                                                  [&](const Tracked& a, const Tracked& b) {
                                                      return glm::distance(a.lastPosition, mouth) <
                                                             glm::distance(b.lastPosition, mouth);
                                                  });
            // The entry is copied before the erase, which invalidates the iterator. Erasing it
            // keeps the ball from being claimed twice or reported as drained.
            warping_.push_back({*nearest, teleport, false, platform::Vector3(0.0f)});
            vanished_.erase(nearest);
        }
        for (; warp.sent < teleport->ballsSent(); ++warp.sent) {
            // Entries are appended, so the first unsent one for this warp is the ball that went in
            // earliest.
            auto inside = std::find_if(warping_.begin(), warping_.end(), [&](const Warping& w) {
                return w.warp == teleport && !w.sent;
            });
            if (inside == warping_.end()) continue;
            inside->sent = true;
            if (teleport->positionTo) inside->exit = teleport->positionTo->transform().position();
        }
    }
}

void GameMonitor::TakeBackFromWarps(double now) {
    for (const Warping& w : warping_) {
        if (!w.sent) continue;
        // The ball sent on comes out at the warp's exit within this step.
        BallScript* closest = nullptr;
        // Tracked balls are skipped, including those matched earlier in this loop, so two exits
        // cannot claim the same ball.
        for (const auto& ball : pinball->balls()) {
            if (!ball || std::any_of(tracked_.begin(), tracked_.end(),
                                     [&](const Tracked& t) { return t.ball == ball; })) {
                continue;
            }
            if (!closest || glm::distance(ball->transform().position(), w.exit) <
                                glm::distance(closest->transform().position(), w.exit)) {
                closest = ball.get();
            }
        }
        if (!closest) {
            // None could come out (the game had ended): it left the table there.
            Drained(w.entry, now);
            continue;
        }
        // The copy keeps servedAt, but the stillness clock restarts, or time spent in the warp
        // would count toward stuckSeconds.
        Tracked entry = w.entry;
        entry.ball = closest;
        entry.stillSince = now;
        entry.lastPosition = closest->transform().position();
        tracked_.push_back(entry);
    }
    std::erase_if(warping_, [](const Warping& w) { return w.sent; });
}

void GameMonitor::FixedUpdate() {
    if (!pinball) return;
    const double now = platform::Time::time();
    // Balls that left the list went into a warp, or drained (or were swept away at game over).
    std::erase_if(tracked_, [&](const Tracked& entry) {
        const bool gone = std::none_of(pinball->balls().begin(), pinball->balls().end(),
                                       [&](const auto& ball) { return ball == entry.ball; });
        if (gone) vanished_.push_back(entry);
        return gone;
    });
    FollowWarps();
    for (const Tracked& entry : vanished_) Drained(entry, now);
    vanished_.clear();
    TakeBackFromWarps(now);
    // A ball inside a warp is off the list, so its time there counts toward the timeout when no
    // other ball is in play. Once failure_ is set, the timeout is not reported again.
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
        if (found == tracked_.end()) {
            figures_.balls += 1;
            Print("ball served: game " + std::to_string(figures_.games + 1) + ", ball " +
                  std::to_string(pinball->life));
            tracked_.push_back({ball, now, now, ball->transform().position()});
            continue;
        }
        found->lastPosition = ball->transform().position();
        // Table-local coordinates keep the limits valid however the table is placed or tilted. One
        // axis out is enough, and the limit itself is inside: with boundsMax.x at 6, x = 6 passes
        // and 6.1 has escaped.
        const platform::Vector3 p = table.InverseTransformPoint(found->lastPosition);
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
        // Motion, or a place in the plunger lane, restarts the clock. With stuckSeconds at 10, a
        // ball still since 30 s is rescued on the first step past 40 s. Without a Rigidbody the
        // speed reads as 0.
        if (speed > kStillSpeed || p.x > plungerLaneX) {
            found->stillSince = now;
        } else if (now - found->stillSince > stuckSeconds) {
            figures_.stuckBalls += 1;
            Print("stuck ball at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")");
            // Gives the rescued ball a full stuckSeconds before it can be counted again.
            found->stillSince = now;
            Rescue(*ball);
        }
    }
}

}  // namespace game

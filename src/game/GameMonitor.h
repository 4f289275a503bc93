#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace game {

class PinballScript;
class BallScript;
class TeleportScript;

// Watches the table in headless runs: prints a line per game event, keeps the run's figures,
// and rescues balls that left the table or stopped dead outside the plunger lane (counting
// them), so a long unattended run never hangs on one ball.
class GameMonitor : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "GameMonitor";
    static void Reflect(platform::TypeBuilder<GameMonitor>& t);

    platform::Ref<PinballScript> pinball;
    // Where a rescued ball is put: inside the drain.
    platform::Ref<platform::SceneObject> drain;
    // Stop the application after this many finished games (0: never).
    int gamesToPlay = 0;
    // Table-local bounds: a ball outside has escaped.
    platform::Vector3 boundsMin{-6.0f, -2.0f, -12.0f};
    platform::Vector3 boundsMax{6.0f, 4.0f, 12.0f};
    // Table-local x beyond which a ball is in the plunger lane: past the lane's wall (4.6),
    // so a ball at rest in the right outlane still counts as stuck.
    float plungerLaneX = 4.7f;
    float stuckSeconds = 10.0f;
    // With a player at the table, this long without a ball on it means the table cannot
    // serve: the run stops as failed (0: never).
    float serveTimeoutSeconds = 0.0f;

    struct Figures {
        int games = 0;
        // Balls put in play: a ball that goes through a warp is still the same ball.
        int balls = 0;
        int scoreMax = 0;
        int escapedBalls = 0;
        int stuckBalls = 0;
        double ballSeconds = 0.0;
    };
    const Figures& figures() const { return figures_; }
    // Why the run had to stop ("" while it is healthy).
    const std::string& failure() const { return failure_; }
    // Where the event lines go (stdout by default).
    void SetPrinter(std::function<void(const std::string&)> printer) {
        printer_ = std::move(printer);
    }

    void Start() override;
    void FixedUpdate() override;

private:
    struct Tracked {
        platform::Ref<BallScript> ball;
        double servedAt = 0.0;
        double stillSince = 0.0;
        platform::Vector3 lastPosition{0.0f};
    };
    // A warp on the table and how many balls it had swallowed and sent on when last looked at.
    struct Warp {
        platform::Ref<TeleportScript> teleport;
        int swallowed = 0;
        int sent = 0;
    };
    // A ball inside a warp; once sent on, where it comes out.
    struct Warping {
        Tracked entry;
        const TeleportScript* warp = nullptr;
        bool sent = false;
        platform::Vector3 exit{0.0f};
    };
    void Print(const std::string& line) const;
    void Rescue(BallScript& ball);
    void Drained(const Tracked& entry, double now);
    void FollowWarps();
    void TakeBackFromWarps(double now);

    Figures figures_;
    std::string failure_;
    double lastBallAt_ = 0.0;
    std::vector<Tracked> tracked_;
    std::vector<Warp> warps_;
    std::vector<Warping> warping_;
    // Balls gone from the table since the last step, not yet known as drained or warped.
    std::vector<Tracked> vanished_;
    std::function<void(const std::string&)> printer_;
};

}  // namespace game

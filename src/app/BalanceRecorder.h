#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace game {
class PinballScript;
class BallScript;
}  // namespace game

namespace app {

// Gathers what a table designer asks of a long autoplay run: hits per device, the spread of
// scores, how long balls live, by which exit they drain, and where on the playfield the ball
// goes; then writes them as report.json and heatmap.png.
class BalanceRecorder : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BalanceRecorder";

    platform::Ref<game::PinballScript> pinball;
    // Table-local playfield area of the heat map, x and z.
    platform::Vector2 areaMin{-6.0f, -12.0f};
    platform::Vector2 areaMax{6.0f, 12.0f};
    int cellsPerUnit = 20;
    // Table-local x of the outlane dividers and the z at which a falling ball passes them.
    float leftOutlaneX = -4.55f;
    float rightOutlaneX = 3.75f;
    float outlaneZ = -5.7f;
    // Table-local z below which a ball that leaves the table has drained; one that leaves
    // above it went into a device (the warp) and comes back as the same ball.
    float drainZ = -8.0f;
    // Table-local x beyond which a new ball is in the plunger lane: a serve.
    float plungerLaneX = 4.7f;

    // The live recorder, for the tracers on the balls.
    static BalanceRecorder* Current();

    ~BalanceRecorder() override;
    void Start() override;
    void FixedUpdate() override;

    // The ball touched `object`: counted for the device it belongs to.
    void Touched(platform::SceneObject& object);
    // Writes report.json and heatmap.png into `directory` (made when missing).
    bool Write(const std::string& directory, std::uint64_t seed, std::string& error) const;

private:
    struct Ball {
        platform::Ref<game::BallScript> ball;
        double servedAt = 0.0;
        float lastZ = 0.0f;
        // Where it last fell past the outlane dividers: -1 left, 1 right, 0 between.
        int exit = 0;
    };
    std::string DeviceOf(platform::SceneObject& object) const;
    void Drained(const Ball& ball, double now);

    std::map<std::string, long> hits_;
    std::vector<int> scores_;
    std::vector<double> ballLives_;
    long drainsLeft_ = 0;
    long drainsRight_ = 0;
    long drainsCentre_ = 0;
    std::vector<Ball> balls_;
    // Balls inside a device, waiting to come back.
    std::vector<Ball> away_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> heat_;
};

}  // namespace app

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/input/InputEvent.h"

namespace app {

// One played game as its inputs: the seed, every input event with the frame that applied it,
// each frame's length when the clock was real, the frames at which the built-in player
// pressed New game, and where its own random draws left the game's one random source (so a
// replay without the player follows the same sequence). Frames count from 0, the first
// frame run. Floats are written as their bits: a replay on the same build is exact.
struct Recording {
    struct Event {
        long frame = 0;
        platform::InputEvent event;
    };
    struct Delta {
        long frame = 0;
        float seconds = 0.0f;
    };
    struct RandomJump {
        long frame = 0;
        platform::Random::State state{};
    };

    std::uint64_t seed = 1;
    std::string scene;
    // Frames run in all; the replay runs exactly as many.
    long frames = 0;
    std::vector<Event> events;
    // A frame's length when it differs from the one before (the first always).
    std::vector<Delta> deltas;
    std::vector<long> newGames;
    std::vector<RandomJump> randomJumps;

    bool Save(const std::string& path, std::string& error) const;
    // False with `error` as "file:line: what" on anything malformed.
    static bool Load(const std::string& path, Recording& out, std::string& error);
};

}  // namespace app

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;
    bool touch = false;
    bool fullscreen = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    // Games or seconds to run; 0 means no limit.
    int games = 0;
    double seconds = 0.0;
    bool dataDirGiven = false;
    std::string dataDir;
    std::string screenshot;
    std::string scene = "scenes/table.yaml";
    bool sceneGiven = false;
    std::string record;
    std::string replay;
    std::string report;
};

// Parses argv; on a bad argument, or options that cannot work together, returns nullopt and
// sets `error`.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error);
const char* UsageText();

}  // namespace app

/*
 * Turns argv into a CommandLine in two passes. The loop in ParseCommandLine checks each option and
 * its value alone and stops at the first bad one; CheckCombination then looks at the finished set,
 * so the order of the options does not matter to it. Either pass reports failure as nullopt plus a
 * message in error, meant to be shown to the user as it is.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace app {
namespace {

// The whole text has to be the number: "12x", " 12" and "+12" all fail, as does a value too large
// for T or a minus sign on an unsigned type.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// strtod needs a terminated string, which a string_view does not promise, hence the copy. It also
// accepts "inf" and "nan": isfinite turns away the first, along with overflow such as 1e999, and
// the comparison with 0 is false for the second.
bool ParseSeconds(std::string_view text, double& value) {
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && !copy.empty() && value > 0.0 &&
           std::isfinite(value);
}

// Combinations that would run for ever, or silently do something else than asked.
std::string CheckCombination(const CommandLine& line) {
    const bool player = line.autoplay || !line.replay.empty();
    // Comparing with exactly 0.0 is sound here: it is the default, and parsing accepts only values
    // above it.
    if (line.headless && !player && line.seconds == 0.0) {
        return "--headless needs --autoplay, --replay or --seconds: with nobody playing, a "
               "headless run would never end";
    }
    if (line.games > 0 && !line.autoplay) {
        return "--games needs --autoplay: only the built-in player starts new games";
    }
    if (!line.replay.empty() && (line.autoplay || !line.record.empty())) {
        return "--replay plays a recorded game; it cannot be combined with --autoplay or "
               "--record";
    }
    // The given flags are needed because the values cannot tell: "--seed 1" leaves the same seed
    // as no option at all.
    if (!line.replay.empty() && (line.seedGiven || line.sceneGiven)) {
        return "--replay takes the seed and the scene from its recording";
    }
    // Both halves are needed: --autoplay in a window is refused just like --headless with only
    // --seconds.
    if (!line.report.empty() && !(line.headless && player)) {
        return "--report needs a headless run with a player (--headless --autoplay, or "
               "--headless --replay)";
    }
    if (!line.screenshot.empty() && (line.headless || !line.replay.empty())) {
        return "--screenshot draws a window; it cannot be combined with --headless or --replay";
    }
    return "";
}

}  // namespace

// The text is a literal, so the caller must not free it. It is kept in step with the options of
// ParseCommandLine by hand; the 5 seconds named for --screenshot are not set there, where seconds
// stays 0.
const char* UsageText() {
    return "Usage: tractorbeam [options]\n"
           "\n"
           "Plays the Tractor Beam pinball table in a window.\n"
           "\n"
           "Options:\n"
           "  --help               show this text and exit\n"
           "  --version            print the version and exit\n"
           "  --headless           no window and no sound, fixed frame time, full speed\n"
           "  --autoplay           a built-in player serves and flips\n"
           "  --seed N             seed of the random source (default 1)\n"
           "  --games G            with --autoplay: stop after G games\n"
           "  --seconds S          stop after S seconds of game time (S > 0)\n"
           "  --data-dir DIR       where the stored settings live\n"
           "  --record FILE        write the seed and every input, to play the game again\n"
           "  --replay FILE        play a recorded game again (headless or in a window)\n"
           "  --report DIR         headless: write report.json and heatmap.png for the run\n"
           "  --screenshot FILE    write the frame as PNG after --seconds (default 5) and exit\n"
           "  --touch              play with touches (mouse as touch on a desktop)\n"
           "  --fullscreen         open the window fullscreen\n"
           "  --scene FILE         scene file to load (default scenes/table.yaml)\n"
           "\n"
           "Keys: Left Shift / Z = left flipper, Right Shift / M = right flipper,\n"
           "      Space or Down (hold, release) = plunger, P = pause, N = new game,\n"
           "      T = nudge, Escape twice = quit.\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next word and moves i past it, so the loop does not read it as an option: for
        // "--seed 7" at i = 1, i becomes 2 and the loop goes on at 3. The next word is taken
        // whatever it looks like, so "--data-dir --headless" names a directory "--headless".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--autoplay") {
            line.autoplay = true;
        } else if (arg == "--touch") {
            line.touch = true;
        } else if (arg == "--fullscreen") {
            line.fullscreen = true;
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            // A repeated option overwrites the earlier value, so the last one wins.
            if (!ParseNumber(text, line.seed)) {
                error = "--seed takes a whole number, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
            line.seedGiven = true;
        } else if (arg == "--games") {
            if (!value(text)) return std::nullopt;
            // Zero is refused because 0 in games already stands for no limit.
            if (!ParseNumber(text, line.games) || line.games < 1) {
                error = "--games takes a positive whole number, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seconds") {
            if (!value(text)) return std::nullopt;
            if (!ParseSeconds(text, line.seconds)) {
                error = "--seconds takes a positive number of seconds, not \"" + std::string(text) +
                        "\"";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(text)) return std::nullopt;
            if (text.empty()) {
                error = "--data-dir needs a directory, not an empty name";
                return std::nullopt;
            }
            line.dataDir = text;
            line.dataDirGiven = true;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            line.screenshot = text;
        } else if (arg == "--scene") {
            if (!value(text)) return std::nullopt;
            line.scene = text;
            line.sceneGiven = true;
        } else if (arg == "--record" || arg == "--replay" || arg == "--report") {
            if (!value(text)) return std::nullopt;
            if (text.empty()) {
                error = std::string(arg) + " needs a file name, not an empty one";
                return std::nullopt;
            }
            // The three options share their checks and differ only in the field they fill, so the
            // target is picked by reference.
            std::string& target = arg == "--record"   ? line.record
                                  : arg == "--replay" ? line.replay
                                                      : line.report;
            target = text;
        } else {
            error = "unknown option \"" + std::string(arg) + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Asking for help or the version skips the combination rules, so "--help --games 3" still
    // works. A malformed option anywhere on the line has already failed by now.
    if (line.help || line.version) return line;
    error = CheckCombination(line);
    if (!error.empty()) return std::nullopt;
    return line;
}

}  // namespace app

#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace app {
namespace {

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(std::string_view text, double& value) {
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && !copy.empty() && value >= 0.0;
}

}  // namespace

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
           "  --games G            headless: stop after G games\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --data-dir DIR       where the stored settings live\n"
           "  --screenshot FILE    write the frame as PNG after --seconds (default 5) and exit\n"
           "  --touch              play with touches (mouse as touch on a desktop)\n"
           "  --fullscreen         open the window fullscreen\n"
           "  --scene FILE         scene file to load (default scenes/table.yaml)\n"
           "  --click PATH[@S]     with --screenshot: click the button at this object path\n"
           "                       after S seconds (default: 1 s after the previous click,\n"
           "                       the first at 2 s); repeatable, to open menus\n"
           "\n"
           "Keys: Left Shift / Z = left flipper, Right Shift / M = right flipper,\n"
           "      Space or Down (hold, release) = plunger, P = pause, N = new game,\n"
           "      T = nudge, Escape twice = quit.\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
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
            if (!ParseNumber(text, line.seed)) {
                error = "--seed takes a whole number, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--games") {
            if (!value(text)) return std::nullopt;
            if (!ParseNumber(text, line.games) || line.games < 1) {
                error = "--games takes a positive whole number, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seconds") {
            if (!value(text)) return std::nullopt;
            if (!ParseSeconds(text, line.seconds)) {
                error = "--seconds takes a number of seconds, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(text)) return std::nullopt;
            line.dataDir = text;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            line.screenshot = text;
        } else if (arg == "--scene") {
            if (!value(text)) return std::nullopt;
            line.scene = text;
        } else if (arg == "--click") {
            if (!value(text)) return std::nullopt;
            const std::size_t at = text.rfind('@');
            double when = line.clicks.empty() ? 2.0 : line.clicks.back().second + 1.0;
            if (at != std::string_view::npos && !ParseSeconds(text.substr(at + 1), when)) {
                error = "--click takes PATH or PATH@SECONDS, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
            line.clicks.emplace_back(std::string(text.substr(0, at)), when);
        } else {
            error = "unknown option \"" + std::string(arg) + "\" (see --help)";
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace app

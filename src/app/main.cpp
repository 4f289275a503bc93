#include <chrono>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/InputModeSwitch.h"
#include "game/AutoplayScript.h"
#include "game/GameMonitor.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "table/PinballScript.h"
#include "table/PlungerScript.h"

namespace {

struct RunReport {
    std::uint64_t seed = 0;
    game::GameMonitor::Figures figures;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
};

void PrintReport(const RunReport& r) {
    std::printf(
        "{\"seed\":%llu,\"games\":%d,\"balls\":%d,\"score_max\":%d,\"sim_seconds\":%.1f,"
        "\"wall_seconds\":%.2f,\"escaped_balls\":%d,\"stuck_balls\":%d}\n",
        static_cast<unsigned long long>(r.seed), r.figures.games, r.figures.balls,
        r.figures.scoreMax, r.simSeconds, r.wallSeconds, r.figures.escapedBalls,
        r.figures.stuckBalls);
}

// Puts the built-in player and the run's monitor beside the table.
game::GameMonitor* AddHeadlessHelpers(platform::Scene& scene, game::PinballScript& pinball,
                                      bool autoplay, int games) {
    platform::SceneObject& helpers = scene.CreateObject("Headless");
    if (autoplay) {
        auto* player = helpers.AddComponent<game::AutoplayScript>();
        player->pinball = &pinball;
        player->plunger = pinball.plungerScript;
    }
    auto* monitor = helpers.AddComponent<game::GameMonitor>();
    monitor->pinball = &pinball;
    monitor->drain = scene.Find("Table/Drain");
    monitor->gamesToPlay = games;
    return monitor;
}

}  // namespace

int main(int argc, char** argv) {
    // One line per game event, seen as it happens even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    const auto line = app::ParseCommandLine(argc, argv, error);
    if (!line) {
        std::fprintf(stderr, "tractorbeam: %s\n", error.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (line->version) {
        std::printf("tractorbeam %s\n", platform::Application::version().c_str());
        return 0;
    }

    const bool screenshot = !line->screenshot.empty();
    platform::RuntimeOptions options;
    options.headless = line->headless;
    options.mouseAsTouch = line->touch;
    options.fullscreen = line->fullscreen;
    options.dataDirectory = line->dataDir;
    options.seed = line->seed;
    options.realClock = !screenshot;
#ifdef __EMSCRIPTEN__
    // A page is played with fingers; a mouse in a desktop browser acts as one.
    constexpr bool kBrowser = true;
    options.mouseAsTouch = true;
#else
    constexpr bool kBrowser = false;
#endif
    if (line->headless) platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    platform::Runtime runtime(options);
    if (!game::RegisterGameTypes()) {
        std::fprintf(stderr,
                     "tractorbeam: two component types share a name (see the errors above)\n");
        return 1;
    }
    if (!runtime.LoadScene(line->scene)) {
        std::fprintf(stderr, "tractorbeam: cannot load %s (see the errors above)\n",
                     line->scene.c_str());
        return 1;
    }
    platform::Scene& scene = runtime.scene();
    auto* pinball = scene.FindComponent<game::PinballScript>();
    if (!pinball) {
        std::fprintf(stderr, "tractorbeam: %s has no table\n", line->scene.c_str());
        return 1;
    }
    // Touches drive the flippers on a phone or tablet; on a computer, touch screen or not, the
    // keys do, unless --touch asks for touches. A page starts on touches and follows whichever
    // was used last.
    pinball->isMobile =
        kBrowser || line->touch ||
        (!line->headless && platform::CurrentDeviceKind() == platform::DeviceKind::Handheld);
    if (kBrowser) {
        scene.CreateObject("InputMode").AddComponent<app::InputModeSwitch>()->pinball = pinball;
    }

    game::GameMonitor* monitor = nullptr;
    if (line->headless || line->autoplay) {
        monitor = AddHeadlessHelpers(scene, *pinball, line->autoplay, line->games);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    platform::Application& app = runtime.app();
    if (screenshot) {
        const double seconds = line->seconds > 0.0 ? line->seconds : 5.0;
        while (platform::Time::unscaledTime() < seconds && !app.quitRequested()) app.RunFrame();
        if (!runtime.SaveScreenshot(line->screenshot)) return 1;
        std::printf("wrote %s\n", line->screenshot.c_str());
        return 0;
    }
    app.Run(line->seconds > 0.0 ? line->seconds : -1.0);

    if (monitor) {
        RunReport report;
        report.seed = line->seed;
        report.figures = monitor->figures();
        report.simSeconds = platform::Time::time();
        report.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        PrintReport(report);
    }
    return 0;
}

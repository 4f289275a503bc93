/*
 * Turns a command line into one run of the game and an exit status. Run prepares things in a fixed
 * order: the tape first, as a replay overrides seed and scene, then the runtime, the component
 * types, the scene, the helper components and the tape's hooks. One frame function serves both the
 * browser's loop and the native one, and ends the run on a quit request, a finished tape or the
 * time limit. After the native loop the picture, recording, report, balance data and settings are
 * written in turn.
 */
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/BalanceRecorder.h"
#include "app/BallTracer.h"
#include "app/CommandLine.h"
#include "app/InputModeSwitch.h"
#include "app/Recording.h"
#include "app/Tape.h"
#include "app/UpdateHook.h"
#include "game/AutoplayScript.h"
#include "game/GameMonitor.h"
#include "game/GameTypes.h"
#include "platform/Runtime.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputService.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "settings/CameraSettings.h"
#include "table/BallScript.h"
#include "table/PinballScript.h"
#include "table/PlungerScript.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/MainLoop.h"
#endif

namespace {

// Taken before main runs, so the first-frame figure covers all of start-up.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

// With a player at the table, this long without a ball means the table does not serve.
constexpr float kServeTimeoutSeconds = 120.0f;

struct RunReport {
    std::uint64_t seed = 0;
    game::GameMonitor::Figures figures;
    int finalScore = 0;
    std::string ballPositions;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
};

// One line of JSON. The seed is cast because the type behind uint64_t differs between platforms,
// while %llu needs exactly unsigned long long.
void PrintReport(const RunReport& r) {
    std::printf(
        "{\"seed\":%llu,\"games\":%d,\"balls\":%d,\"score_max\":%d,\"final_score\":%d,"
        "\"ball_positions\":[%s],\"sim_seconds\":%.1f,\"wall_seconds\":%.2f,"
        "\"escaped_balls\":%d,\"stuck_balls\":%d}\n",
        static_cast<unsigned long long>(r.seed), r.figures.games, r.figures.balls,
        r.figures.scoreMax, r.finalScore, r.ballPositions.c_str(), r.simSeconds, r.wallSeconds,
        r.figures.escapedBalls, r.figures.stuckBalls);
}

// Every digit a float needs to come back bit for bit.
std::string BallPositions(const game::PinballScript& pinball) {
    std::string text;
    char part[96];
    for (const auto& ball : pinball.balls()) {
        if (!ball) continue;
        const platform::Vector3 p = ball->transform().position();
        // The comma depends on the text so far, not on the ball's index, so an empty first slot
        // leaves no stray comma. The longest number, such as -1.23456789e-38, has 15 characters:
        // three of them with commas and brackets make 50, well within the buffer.
        std::snprintf(part, sizeof part, "%s[%.9g,%.9g,%.9g]", text.empty() ? "" : ",", p.x, p.y,
                      p.z);
        text += part;
    }
    return text;
}

// What stands beside the table in a run with a player: the built-in player (or the replay in
// its place) between two hooks that mark its turn, the run's monitor and the recorder.
struct Helpers {
    platform::SceneObject* object = nullptr;
    app::UpdateHook* turnStart = nullptr;
    app::UpdateHook* turnEnd = nullptr;
    game::GameMonitor* monitor = nullptr;
    app::BalanceRecorder* balance = nullptr;
};

// The order of the AddComponent calls is the order of the turn: start hook, player, end hook. A
// component added between the hooks would have its random draws recorded as the player's.
Helpers AddHelpers(platform::Scene& scene, game::PinballScript& pinball,
                   const app::CommandLine& line) {
    Helpers h;
    platform::SceneObject& helpers = scene.CreateObject("Headless");
    h.object = &helpers;
    h.turnStart = helpers.AddComponent<app::UpdateHook>();
    if (line.autoplay) {
        auto* player = helpers.AddComponent<game::AutoplayScript>();
        player->pinball = &pinball;
        player->plunger = pinball.plungerScript;
    }
    h.turnEnd = helpers.AddComponent<app::UpdateHook>();
    h.monitor = helpers.AddComponent<game::GameMonitor>();
    h.monitor->pinball = &pinball;
    h.monitor->drain = scene.Find("Table/Drain");
    h.monitor->gamesToPlay = line.games;
    if (line.autoplay || !line.replay.empty())
        h.monitor->serveTimeoutSeconds = kServeTimeoutSeconds;
    if (!line.report.empty()) {
        h.balance = helpers.AddComponent<app::BalanceRecorder>();
        h.balance->pinball = &pinball;
        // Divider positions are converted to the table's own space, so they do not depend on where
        // the table stands in the scene. A divider that is not found leaves the recorder's
        // default.
        const platform::Transform& table = pinball.transform();
        if (auto* left = scene.Find("Table/LeftLower/LeftOutlaneDivider")) {
            const platform::Vector3 p = table.InverseTransformPoint(left->transform().position());
            h.balance->leftOutlaneX = p.x;
            h.balance->outlaneZ = p.z;
        }
        if (auto* right = scene.Find("Table/RightLower/RightOutlaneDivider")) {
            h.balance->rightOutlaneX = table.InverseTransformPoint(right->transform().position()).x;
        }
        // The tracer goes on the template, not on a ball in play; the check keeps a template that
        // already has one from getting a second.
        if (pinball.ballTemplate && !pinball.ballTemplate->GetComponent<app::BallTracer>()) {
            pinball.ballTemplate->AddComponent<app::BallTracer>();
        }
    }
    return h;
}

// A scripted press of a button, as a player would tap it.
void Click(platform::Scene& scene, const std::string& path) {
    // A wrong path is reported and the run goes on. The button's event is raised directly, without
    // any pointer input.
    platform::SceneObject* object = scene.Find(path);
    auto* button = object ? object->GetComponent<platform::Button>() : nullptr;
    if (!button) {
        std::fprintf(stderr, "tractorbeam: --click: no button at \"%s\"\n", path.c_str());
        return;
    }
    button->onClick.Invoke();
}

// Returns 1 so that a caller can either leave at once with `return Fail(...)` or note the failure
// in its status and carry on.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tractorbeam: %s\n", message.c_str());
    return 1;
}

// Takes the command line by value because a replay replaces its seed and scene.
int Run(app::CommandLine line) {
    // Stays empty in a run that neither records nor replays. When both paths are given, the replay
    // wins and nothing is recorded.
    std::optional<app::Tape> tape;
    if (!line.replay.empty()) {
        app::Recording loaded;
        std::string error;
        if (!app::Recording::Load(line.replay, loaded, error)) return Fail(error);
        // Copied before `loaded` is moved into the tape, and before the runtime options below are
        // filled from `line`.
        line.seed = loaded.seed;
        line.scene = loaded.scene;
        tape.emplace(false, std::move(loaded));
    } else if (!line.record.empty()) {
        app::Recording fresh;
        fresh.seed = line.seed;
        fresh.scene = line.scene;
        tape.emplace(true, std::move(fresh));
    }

    const bool screenshot = !line.screenshot.empty();
    platform::RuntimeOptions options;
    options.headless = line.headless;
    options.mouseAsTouch = line.touch;
    options.fullscreen = line.fullscreen;
    options.windowWidth = line.windowWidth;
    options.windowHeight = line.windowHeight;
    // A negative level means none was asked for and leaves the current one.
    if (line.quality >= 0) platform::QualitySettings::SetQualityLevel(line.quality);
    options.dataDirectory = line.dataDir;
    options.seed = line.seed;
    // A screenshot run steps by the fixed frame time, so how far the game has got does not depend
    // on the machine's speed.
    options.realClock = !screenshot;
    options.keepLastFrame = screenshot;
    options.prefetchScene = line.scene;
#ifdef __EMSCRIPTEN__
    // A page is played with fingers; a mouse in a desktop browser acts as one.
    constexpr bool kBrowser = true;
    options.mouseAsTouch = true;
#else
    constexpr bool kBrowser = false;
#endif
    if (line.headless) platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
    platform::Runtime runtime(options);
    if (!line.headless && !runtime.drawing()) {
        return Fail(
            "no usable window or OpenGL context (see the errors above); use --headless "
            "for a run without a picture");
    }
    // Must come before LoadScene, which needs the component types to be known.
    if (!game::RegisterGameTypes()) {
        return Fail("two component types share a name (see the errors above)");
    }
    if (!runtime.LoadScene(line.scene)) {
        return Fail("cannot load " + line.scene + " (see the errors above)");
    }
    platform::Scene& scene = runtime.scene();
    auto* pinball = scene.FindComponent<game::PinballScript>();
    if (!pinball) return Fail(line.scene + " has no table");
    // Touches drive the flippers on a phone or tablet; on a computer, touch screen or not, the
    // keys do, unless --touch asks for touches. A page starts on touches and follows whichever
    // was used last.
    pinball->isMobile =
        kBrowser || line.touch ||
        (!line.headless && platform::CurrentDeviceKind() == platform::DeviceKind::Handheld);
    if (kBrowser) {
        scene.CreateObject("InputMode").AddComponent<app::InputModeSwitch>()->pinball = pinball;
    }

    // Nothing is drawn headless: the cameras' per-frame work (orbiting, collision rays, fading)
    // only costs time. Their operations still answer calls (the table hands them each ball).
    if (line.headless) {
        for (platform::Camera* camera : scene.FindComponents<platform::Camera>()) {
            platform::SceneObject& rig = camera->object();
            // Disables all components on the camera's object, not just the camera, since the
            // controllers sit there too. The object itself stays active.
            for (std::size_t i = 0; i < rig.componentCount(); ++i)
                rig.component(i).SetEnabled(false);
        }
        // Nor is there a player at the camera controls: started, their panels would store
        // what they show, and a headless run would rewrite a player's camera settings.
        if (auto* controls = scene.FindComponent<game::CameraSettings>())
            controls->object().SetActive(false);
    }
    Helpers helpers;
    // The condition includes `tape`, so the two hooks dereferenced below exist whenever there is a
    // tape.
    if (line.headless || line.autoplay || tape) helpers = AddHelpers(scene, *pinball, line);
    if (tape)
        tape->Attach(*platform::InputService::Current(), *helpers.turnStart, *helpers.turnEnd,
                     *pinball);

    // Taken after the scene has loaded, so the reported wall time leaves loading out.
    const auto wallStart = std::chrono::steady_clock::now();
    platform::Application& app = runtime.app();
    // A given --seconds wins; otherwise a screenshot is taken after 5 seconds. The value -1 means
    // no limit: the test at the end of a frame needs a positive one, so the run lasts until a quit
    // or the tape's end.
    const double limit = line.seconds > 0.0 ? line.seconds : (screenshot ? 5.0 : -1.0);
    const bool realClock = options.realClock && !line.headless && !(tape && tape->replaying());
    // Negative until the clock has been read once: the first frame has no earlier reading to
    // subtract and takes the fixed length.
    double lastClock = -1.0;
    const auto clock = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::size_t clicked = 0;
    bool shown = false;
    // One frame; false when the run is over.
    const auto frame = [&] {
        // Tested before the frame runs, so a tape of 0 frames runs none.
        if (app.quitRequested() || (tape && tape->finished())) return false;
        float delta = app.options().fixedFrameTime;
        if (realClock) {
            const double now = clock();
            if (lastClock >= 0.0) delta = static_cast<float>(now - lastClock);
            lastClock = now;
        }
        // The tape has the last word on the length, and its events are queued before RunFrame so
        // that this very frame receives them.
        if (tape) {
            delta = tape->Delta(delta);
            tape->BeforeFrame(runtime.scripted());
        }
        // Clicks fire in list order, and all that are due fire in the same frame. One that is not
        // due yet holds back those behind it.
        while (clicked < line.clicks.size() &&
               platform::Time::unscaledTime() >= line.clicks[clicked].second) {
            Click(scene, line.clicks[clicked++].first);
        }
        app.RunFrame(delta);
        if (!shown && runtime.drawing()) {
            shown = true;
            const auto since = std::chrono::steady_clock::now() - kProcessStart;
            platform::Log::Info(
                "first frame shown after " +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) +
                " ms");
        }
        // Comes before the limit test, so the run's last frame is counted on the tape too. It gets
        // the same `delta` that RunFrame had.
        if (tape) tape->AfterFrame(delta);
        // Unscaled time, so slowing or pausing the game's clock does not stretch the run.
        return !(limit > 0.0 && platform::Time::unscaledTime() >= limit);
    };
#ifdef __EMSCRIPTEN__
    // The browser paces the frames and owns the loop: this never returns.
    platform::web::RunFrames(frame);
#endif
    for (;;) {
        const double frameStart = clock();
        if (!frame()) break;
        const int target = platform::Time::targetFrameRate();
        if (!line.headless && target > 0) {
            // At a target of 60 a frame has 16.7 ms: one that took 5 ms sleeps for about 11.7, one
            // that took 20 gives a negative rest and does not sleep. Headless runs and targets of
            // 0 or less go at full speed.
            const double remaining = 1.0 / target - (clock() - frameStart);
            if (remaining > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
        }
    }

    // From here on most failures only set the status, so the remaining results are still written.
    // The screenshot is the exception: its failures end the run at once.
    int status = 0;
    if (screenshot) {
        if (!runtime.SaveScreenshot(line.screenshot)) return 1;
        // The picture stays on disk, but the run fails if any error was logged.
        if (platform::Log::ErrorCount() > 0) {
            return Fail("wrote " + line.screenshot + ", but " +
                        std::to_string(platform::Log::ErrorCount()) +
                        " error(s) were logged while drawing it (see above): the picture is not "
                        "to be trusted");
        }
        std::printf("wrote %s\n", line.screenshot.c_str());
    }
    // A replay is never saved back.
    if (tape && !tape->replaying()) {
        std::string error;
        if (!tape->tape().Save(line.record, error)) status = Fail(error);
    }
    // The report is printed before the monitor's failure is looked at, so a failed run still shows
    // its figures.
    if (helpers.monitor) {
        RunReport report;
        report.seed = line.seed;
        report.figures = helpers.monitor->figures();
        report.finalScore = pinball->score;
        report.ballPositions = BallPositions(*pinball);
        report.simSeconds = platform::Time::time();
        report.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        PrintReport(report);
        if (!helpers.monitor->failure().empty()) status = Fail(helpers.monitor->failure());
    }
    if (helpers.balance) {
        std::string error;
        if (!helpers.balance->Write(line.report, line.seed, error)) status = Fail(error);
    }
    // Done last, so a run whose other results failed still stores its settings; a failure here
    // also fails a run that had gone well.
    if (!platform::Settings::Save() || !platform::Settings::Saving()) {
        status = Fail("the stored settings were not kept (see the errors above)");
    }
    return status;
}

}  // namespace

// Buffering is set before anything is printed, as setvbuf requires. A bad command line exits with
// 2, apart from the 1 of a failed run; help and version are answered before any runtime is built.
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
    return Run(*line);
}

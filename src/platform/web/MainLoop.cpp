#include "platform/web/MainLoop.h"

#include <emscripten.h>

#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/score/ScoreCounter.h"
#include "platform/settings/Settings.h"

namespace platform::web {
namespace {

struct Loop {
    std::function<bool()> frame;
    int frames = 0;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

// The page's script (pre.js) sees each frame: the frame count, the time scale (0 while the
// game is paused) and the active score counter's running and best score (-1 without one).
// It keeps them readable for tests and hands stored settings that changed in the frame to
// IndexedDB.
EM_JS(void, PageAfterFrame, (int frames, float timeScale, int score, int best),
      { Module.tbAfterFrame(frames, timeScale, score, best); });
EM_JS(void, PageStopped, (), { Module.tbStopped(); });

void Publish(const Loop& loop) {
    const ScoreCounter* counter = ScoreCounter::Active();
    PageAfterFrame(loop.frames, Time::timeScale(), counter ? counter->score() : -1,
                   counter ? counter->bestScore() : -1);
}

void Frame() {
    Loop& loop = TheLoop();
    if (!loop.frame) return;
    const bool more = loop.frame();
    ++loop.frames;
    Publish(loop);
    if (!more) {
        emscripten_cancel_main_loop();
        loop.frame = nullptr;
        Settings::Save();
        PageStopped();
    }
}

}  // namespace

void RunFrames(std::function<bool()> frame) {
    TheLoop() = Loop{std::move(frame), 0};
    // Zero frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop(Frame, 0, 1);
    __builtin_unreachable();
}

void RunMainLoop(Application& app, double maxSeconds) {
    RunFrames([&app, maxSeconds] {
        app.RunFrame();
        const bool timeUp = maxSeconds >= 0.0 && Time::unscaledTime() >= maxSeconds;
        return !app.quitRequested() && !timeUp;
    });
}

}  // namespace platform::web

// When the page is being hidden it may be closed next: it runs one frame at once, so the game
// sees the pause before the browser stops animation frames, and makes the stored settings
// durable.
extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_page_hidden() {
    platform::web::Frame();
    platform::Settings::Save();
}

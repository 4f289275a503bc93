#pragma once

#include <functional>

namespace platform {
class Application;
}

namespace platform::web {

// Hands the frame loop to the browser: `frame` runs once per animation frame until it returns
// false. Never returns to the caller; the caller's locals stay alive, as in a loop that never
// ends. After the last frame the stored settings are saved and the page is told.
[[noreturn]] void RunFrames(std::function<bool()> frame);

// The application's frames until it quits or `maxSeconds` of real time have passed (negative:
// no limit), handed to the browser as above.
[[noreturn]] void RunMainLoop(Application& app, double maxSeconds);

}  // namespace platform::web

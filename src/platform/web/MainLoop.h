#pragma once

namespace platform {
class Application;
}

namespace platform::web {

// Hands the frame loop to the browser: one frame per animation frame, until the application
// quits or `maxSeconds` of real time have passed (negative: no limit). Never returns to the
// caller; the caller's locals stay alive, as in a loop that never ends.
[[noreturn]] void RunMainLoop(Application& app, double maxSeconds);

}  // namespace platform::web

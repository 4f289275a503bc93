/*
 * Counts Escape presses and asks the application to quit at the limit.
 */
#include "table/AndroidQuitScript.h"

#include "platform/core/Application.h"
#include "platform/input/Input.h"

namespace game {

TB_REGISTER_TYPE(AndroidQuitScript);

void AndroidQuitScript::Reflect(platform::TypeBuilder<AndroidQuitScript>& t) {
    t.Field("escCount", &AndroidQuitScript::escCount);
}

void AndroidQuitScript::Update() {
    if (!platform::Input::GetKeyDown(platform::Key::Escape)) return;
    // The count is not cleared between presses, so with escCount 2 the second press quits however
    // long after the first.
    _escCount += 1;
    if (_escCount >= escCount) {
        if (platform::Application* app = platform::Application::Current()) app->Quit();
    }
}

}  // namespace game

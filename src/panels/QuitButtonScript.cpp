/*
 * Deactivates its object at Awake where the application cannot quit; otherwise Quit is passed to
 * the current application, or ignored if there is none.
 */
#include "panels/QuitButtonScript.h"

#include "platform/core/Application.h"

namespace game {

TB_REGISTER_TYPE(QuitButtonScript);

void QuitButtonScript::Reflect(platform::TypeBuilder<QuitButtonScript>& t) {
    t.Operation("Quit", &QuitButtonScript::Quit);
}

void QuitButtonScript::Awake() {
    if (!platform::Application::canQuit()) object().SetActive(false);
}

void QuitButtonScript::Quit() {
    if (platform::Application* app = platform::Application::Current()) app->Quit();
}

}  // namespace game

/*
 * Writes the application's version into the text label on the same object once at start; without a
 * label it logs an error and changes nothing.
 */
#include "settings/VersionScript.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace game {

TB_REGISTER_TYPE(VersionScript);

void VersionScript::Reflect(platform::TypeBuilder<VersionScript>&) {}

void VersionScript::Start() {
    auto* label = GetComponent<platform::Text>();
    if (!label) {
        platform::Log::Error("VersionScript on \"" + object().name() + "\": no text label");
        return;
    }
    label->SetText("Version " + platform::Application::version());
}

}  // namespace game

#include "panels/PanelBackKey.h"

#include "panels/PanelStack.h"
#include "platform/input/Input.h"
#include "table/AndroidQuitScript.h"

namespace game {

TB_REGISTER_TYPE(PanelBackKey);

void PanelBackKey::Reflect(platform::TypeBuilder<PanelBackKey>& t) {
    t.Field("panelStack", &PanelBackKey::panelStack).Field("quitScript", &PanelBackKey::quitScript);
}

bool PanelBackKey::AtRoot() const {
    return !panelStack || panelStack->panels().size() <= 1;
}

void PanelBackKey::Update() {
    if (platform::Input::textInputActive() || AtRoot()) return;
    if (platform::Input::GetKeyDown(platform::Key::Escape)) panelStack->RemoveFromStack();
}

// After this frame's presses: the quit script hears the next one only at the root.
void PanelBackKey::LateUpdate() {
    if (quitScript) quitScript->SetEnabled(AtRoot() && !platform::Input::textInputActive());
}

}  // namespace game

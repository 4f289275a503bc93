#include "panels/ShowWhileOn.h"

namespace game {

TB_REGISTER_TYPE(ShowWhileOn);

void ShowWhileOn::Reflect(platform::TypeBuilder<ShowWhileOn>& t) {
    t.Field("toggle", &ShowWhileOn::toggle);
}

// Listening from Awake hears the toggle's first setting from the store at Start.
void ShowWhileOn::Awake() {
    if (!toggle) return;
    const platform::Ref<platform::SceneObject> shown(&object());
    toggle->onValueChanged.AddListener([shown](bool on) {
        if (shown) shown->SetActive(on);
    });
    object().SetActive(toggle->isOn);
}

}  // namespace game

/*
 * Sets the table's isMobile flag from the newest input of each frame. A frame with neither a new
 * touch nor a new key press leaves it alone.
 */
#include "app/InputModeSwitch.h"

#include "platform/input/Input.h"

namespace app {

void InputModeSwitch::Reflect(platform::TypeBuilder<InputModeSwitch>& t) {
    t.Field("pinball", &InputModeSwitch::pinball);
}

void InputModeSwitch::Update() {
    if (!pinball) return;
    using platform::Input;
    for (int i = 0; i < Input::touchCount(); ++i) {
        // Only a beginning touch counts, so a resting finger cannot override a later key press.
        // Touches are looked at first and win over a key in the same frame.
        if (Input::GetTouch(i).phase == platform::TouchPhase::Began) {
            pinball->isMobile = true;
            return;
        }
    }
    for (int key = 0; key < platform::kKeyCount; ++key) {
        if (Input::GetKeyDown(static_cast<platform::Key>(key))) {
            pinball->isMobile = false;
            return;
        }
    }
}

}  // namespace app

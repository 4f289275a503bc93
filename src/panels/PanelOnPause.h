#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

class PanelStack;
class PinballScript;

// Ties the pause panel to the table's pause. When the game pauses (its button, a key, the
// app sent to the background, or the window losing focus, which pauses a game in play) while
// `playPanel` is on top of the stack, the pause panel is pushed; when the game resumes, the
// pause panel is popped if it is on top. A pause panel taken off the stack by the player
// (the back key) with `playPanel` on top again resumes the game.
class PanelOnPause : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PanelOnPause";
    static void Reflect(platform::TypeBuilder<PanelOnPause>& t);

    platform::Ref<PinballScript> pinballScript;
    platform::Ref<PanelStack> panelStack;
    platform::Ref<platform::SceneObject> pausePanel;
    platform::Ref<platform::SceneObject> playPanel;

    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    bool wasPaused_ = false;
    bool wasOpen_ = false;
    bool wantOpen_ = false;
    bool focusLost_ = false;
};

}  // namespace game

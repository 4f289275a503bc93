/*
 * Compares the table's pause state and the panel stack with what they were in the previous frame,
 * and brings one into line with the other. A change of pause pushes or pops the pause panel, and a
 * pause panel that has left the stack resumes the game. Both references and the pause panel must
 * be set, or nothing happens.
 */
#include "panels/PanelOnPause.h"

#include "panels/PanelStack.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(PanelOnPause);

void PanelOnPause::Reflect(platform::TypeBuilder<PanelOnPause>& t) {
    t.Field("pinballScript", &PanelOnPause::pinballScript)
        .Field("panelStack", &PanelOnPause::panelStack)
        .Field("pausePanel", &PanelOnPause::pausePanel)
        .Field("playPanel", &PanelOnPause::playPanel);
}

void PanelOnPause::OnApplicationFocus(bool focused) {
    if (!focused) focusLost_ = true;
}

void PanelOnPause::Update() {
    if (!pinballScript || !panelStack || !pausePanel) return;
    const bool playing = panelStack->top() == playPanel.get();
    // The table's own focus rule unpauses; a game in play pauses instead, once the events of
    // this frame are through.
    if (focusLost_) {
        focusLost_ = false;
        if (playing && !pinballScript->IsGameOver()) pinballScript->PauseGame(true);
    }
    const bool paused = pinballScript->IsPause();
    bool open = panelStack->Contains(pausePanel.get());
    if (paused) {
        // Decided only in the frame the pause begins: a pause that starts under another panel does
        // not open the pause panel later.
        if (!wasPaused_) wantOpen_ = playing;
        // The stack refuses a push while an earlier one is still moving. The wish then stays set
        // and the push is tried again in the next frame.
        if (wantOpen_ && !open && playing) {
            panelStack->AddToStack(pausePanel.get());
            open = panelStack->Contains(pausePanel.get());
        }
        if (open) wantOpen_ = false;
        // The panel was open a frame ago and is gone while the game is still paused, so it was
        // closed by other means than the resume branch below.
        if (wasOpen_ && !open && playing && !wantOpen_) pinballScript->PauseGame(false);
    } else {
        wantOpen_ = false;
        if (open && panelStack->top() == pausePanel.get()) {
            panelStack->RemoveFromStack();
            open = panelStack->Contains(pausePanel.get());
        }
    }
    // Read again, because PauseGame may have changed the state since the start of this update.
    wasPaused_ = pinballScript->IsPause();
    wasOpen_ = open;
}

}  // namespace game

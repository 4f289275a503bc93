/*
 * Restores a window's shown or hidden state from the settings at Start and flips it on each
 * SetWindow call, with open as the state both share.
 */
#include "settings/WindowToolBar.h"

#include "platform/settings/Settings.h"

namespace game {

TB_REGISTER_TYPE(WindowToolBar);

void WindowToolBar::Reflect(platform::TypeBuilder<WindowToolBar>& t) {
    t.Field("window", &WindowToolBar::window)
        .Field("window_name", &WindowToolBar::window_name)
        .Operation("SetWindow", &WindowToolBar::SetWindow);
}

void WindowToolBar::Start() {
    const std::string key = window_name + "Active";
    open = platform::Settings::GetInt(key, 0) != 0;
    if (window) window->SetActive(open);
    // Writes the value back, so a key never stored before holds 0 from now on.
    platform::Settings::SetInt(key, open ? 1 : 0);
}

void WindowToolBar::SetWindow() {
    const std::string key = window_name + "Active";
    if (window) window->SetActive(!open);
    platform::Settings::SetInt(key, open ? 0 : 1);
    open = !open;
}

}  // namespace game

/*
 * Keeps a fold button's icon in step with a stored open flag. Start loads the flag and finds the
 * image; each SetImage call then flips both.
 */
#include "settings/UIButton_WindowHider.h"

#include "platform/settings/Settings.h"

namespace game {

TB_REGISTER_TYPE(UIButton_WindowHider);

void UIButton_WindowHider::Reflect(platform::TypeBuilder<UIButton_WindowHider>& t) {
    t.Field("open_img", &UIButton_WindowHider::open_img)
        .Field("close_img", &UIButton_WindowHider::close_img)
        .Field("window_name", &UIButton_WindowHider::window_name)
        .Operation("SetImage", &UIButton_WindowHider::SetImage);
}

void UIButton_WindowHider::ShowIcon(const std::shared_ptr<platform::Texture>& icon) {
    if (img) img->SetTexture(icon);
}

void UIButton_WindowHider::Start() {
    img = GetComponent<platform::Image>();
    const std::string key = window_name + "Active";
    // With nothing stored the window counts as folded, whatever the member's initial value.
    open = platform::Settings::GetInt(key, 0) != 0;
    ShowIcon(open ? close_img : open_img);
    platform::Settings::SetInt(key, open ? 1 : 0);
}

void UIButton_WindowHider::SetImage() {
    const std::string key = window_name + "Active";
    // Still tests the old state, so the flag may flip only at the end.
    ShowIcon(open ? open_img : close_img);
    platform::Settings::SetInt(key, open ? 0 : 1);
    open = !open;
}

}  // namespace game

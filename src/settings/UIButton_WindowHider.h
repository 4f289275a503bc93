#pragma once

#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace game {

// The fold button's icon: `close_img` while the window is open, `open_img` while it is
// folded, kept under the window's name followed by "Active" like the window itself.
class UIButton_WindowHider : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIButton_WindowHider";
    static void Reflect(platform::TypeBuilder<UIButton_WindowHider>& t);

    std::shared_ptr<platform::Texture> open_img;
    std::shared_ptr<platform::Texture> close_img;
    std::string window_name;

    void Start() override;
    void SetImage();
    bool isOpen() const { return open; }

private:
    void ShowIcon(const std::shared_ptr<platform::Texture>& icon);

    platform::Ref<platform::Image> img;
    bool open = true;
};

}  // namespace game

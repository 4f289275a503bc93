#pragma once

#include <string>

#include "platform/core/SceneObject.h"

namespace game {

// Folds a window away and back from a button, and keeps the choice under the window's name
// followed by "Active" (1 open, 0 folded; never stored reads as folded).
class WindowToolBar : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "WindowToolBar";
    static void Reflect(platform::TypeBuilder<WindowToolBar>& t);

    platform::Ref<platform::SceneObject> window;
    std::string window_name;

    void Start() override;
    void SetWindow();
    bool isOpen() const { return open; }

private:
    bool open = true;
};

}  // namespace game

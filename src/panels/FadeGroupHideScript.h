#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/FadeGroup.h"

namespace game {

// Hides and shows a fade group; hidden from creation.
class FadeGroupHideScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "FadeGroupHideScript";
    static void Reflect(platform::TypeBuilder<FadeGroupHideScript>& t);

    platform::Ref<platform::FadeGroup> fadeGroup;

    void Awake() override;
    void Hide();
    void Show();
};

}  // namespace game

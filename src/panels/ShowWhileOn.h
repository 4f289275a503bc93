#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/ui/Toggle.h"

namespace game {

// Keeps its object active exactly while a toggle elsewhere is on (the frame counter follows
// its option this way).
class ShowWhileOn : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ShowWhileOn";
    static void Reflect(platform::TypeBuilder<ShowWhileOn>& t);

    platform::Ref<platform::Toggle> toggle;

    void Awake() override;
};

}  // namespace game

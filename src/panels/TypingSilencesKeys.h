#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// While a text field takes typing (the ranking's name), the desktop key shortcuts on `keys`
// are off, so typing "Ann" does not start a new game with its N.
class TypingSilencesKeys : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TypingSilencesKeys";
    static void Reflect(platform::TypeBuilder<TypingSilencesKeys>& t);

    platform::Ref<platform::SceneObject> keys;

    // After this frame's events: the next frame's keys follow the typing state.
    void LateUpdate() override;
};

}  // namespace game

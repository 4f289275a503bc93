#pragma once

#include <string>

#include "platform/core/SceneObject.h"

namespace game {

class PinballScript;

// Hides its object while the game is paused.
class UIGameOverScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UIGameOverScript";
    static void Reflect(platform::TypeBuilder<UIGameOverScript>& t);

    platform::Ref<PinballScript> pinball;

    void Update() override;
};

}  // namespace game

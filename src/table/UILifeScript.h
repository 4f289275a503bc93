/*
 * Declares a label that polls the pinball manager it is given.
 */
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

class PinballScript;

// Shows the ball counter, or "Game Over".
class UILifeScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UILifeScript";
    static void Reflect(platform::TypeBuilder<UILifeScript>& t);

    platform::Ref<PinballScript> pinballManager;

    void Start() override;
    void Update() override;

private:
    // Looked up on the same object in Start; while it is null, Update leaves without writing.
    platform::Ref<platform::Text> lifeText;
};

}  // namespace game

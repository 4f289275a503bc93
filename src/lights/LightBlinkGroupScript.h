#pragma once

#include <vector>

#include "lights/LightScript.h"
#include "platform/core/SceneObject.h"

namespace game {

// Blinks a list of lamps together on request (bound to wired events in scene data); each lamp
// blinks by its own settings and then stays on.
class LightBlinkGroupScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LightBlinkGroupScript";
    static void Reflect(platform::TypeBuilder<LightBlinkGroupScript>& t);

    std::vector<platform::Ref<LightScript>> lightsToBink;

    void LightsBlink();
};

}  // namespace game

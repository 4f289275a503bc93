#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"
#include "table/PinballScript.h"

namespace app {

// For a page that may be played with touches or with keys (the browser): the table takes
// touches until a key is pressed, then keys until the next touch begins.
class InputModeSwitch : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "InputModeSwitch";
    static void Reflect(platform::TypeBuilder<InputModeSwitch>& t);

    platform::Ref<game::PinballScript> pinball;

    void Update() override;
};

}  // namespace app

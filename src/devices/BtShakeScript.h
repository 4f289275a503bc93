#pragma once

#include "platform/core/SceneObject.h"

namespace game {

class PinballScript;

// The on-screen shake button: Show activates or hides its own object, but only while the
// table allows shaking; otherwise the button is left as it is.
class BtShakeScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BtShakeScript";
    static void Reflect(platform::TypeBuilder<BtShakeScript>& t);

    platform::Ref<PinballScript> pinball;

    void Show(bool value);
};

}  // namespace game

#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

class PinballScript;

// Shows the cows the alien has taken in this game, as "Cows N", on the status display.
class UICowScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UICowScript";
    static void Reflect(platform::TypeBuilder<UICowScript>& t);

    platform::Ref<PinballScript> pinballManager;

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::Text> cowText;
    // The count last written, so the label is rebuilt only when it changes.
    int shown = -1;
};

}  // namespace game

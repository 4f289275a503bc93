#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// The game-speed switch: sets the world gravity to a fast or a slow vertical value. Its
// toggle (the options panel, or a key through ToggleSpeed) says which.
class SpeedScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SpeedScript";
    static void Reflect(platform::TypeBuilder<SpeedScript>& t);

    float gravityFast = -85.0f;
    float gravitySlow = -65.0f;

    // True selects the fast gravity.
    void OnValueChange(bool value);
    // Switches to the other speed; the table starts on the fast one.
    void ToggleSpeed();
    bool isFast() const { return fast_; }

private:
    bool fast_ = true;
};

}  // namespace game

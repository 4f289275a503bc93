/*
 * Turns a two-way switch into a world gravity vector. ToggleSpeed goes through OnValueChange,
 * which stores the flag, sets the gravity and logs it, so flag and gravity change together.
 */
#include "devices/SpeedScript.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace game {

TB_REGISTER_TYPE(SpeedScript);

void SpeedScript::Reflect(platform::TypeBuilder<SpeedScript>& t) {
    t.Field("gravityFast", &SpeedScript::gravityFast)
        .Field("gravitySlow", &SpeedScript::gravitySlow)
        .Operation("OnValueChange", &SpeedScript::OnValueChange)
        .Operation("ToggleSpeed", &SpeedScript::ToggleSpeed);
}

void SpeedScript::OnValueChange(bool value) {
    fast_ = value;
    const platform::Vector3 gravity{0.0f, value ? gravityFast : gravitySlow, 0.0f};
    // World gravity is shared, so the change is not limited to this object.
    platform::Physics::SetGravity(gravity);
    char text[96];
    // Text beyond the buffer would be cut, not overrun.
    std::snprintf(text, sizeof text, "Physics.gravity:(%.2f, %.2f, %.2f)",
                  static_cast<double>(gravity.x), static_cast<double>(gravity.y),
                  static_cast<double>(gravity.z));
    platform::Log::Info(text);
}

void SpeedScript::ToggleSpeed() {
    OnValueChange(!fast_);
}

}  // namespace game

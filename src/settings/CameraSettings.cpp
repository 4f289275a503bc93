/*
 * Keeps one shared reference to the CameraSettings constructed last. Each constructor overwrites
 * it, and Instance reads it, giving null when there is no such object.
 */
#include "settings/CameraSettings.h"

namespace game {

TB_REGISTER_TYPE(CameraSettings);

namespace {
platform::Ref<CameraSettings>& Current() {
    static platform::Ref<CameraSettings> current;
    return current;
}
}  // namespace

void CameraSettings::Reflect(platform::TypeBuilder<CameraSettings>&) {}

CameraSettings::CameraSettings() {
    Current() = this;
}

CameraSettings* CameraSettings::Instance() {
    return Current().get();
}

}  // namespace game

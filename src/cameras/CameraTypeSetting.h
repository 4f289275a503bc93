#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Dropdown.h"

namespace game {

class CameraSwitch;

// Binds the camera-mode drop-down to the camera switch and to the stored "CameraType".
class CameraTypeSetting : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CameraTypeSetting";
    static void Reflect(platform::TypeBuilder<CameraTypeSetting>& t);

    // The object that carries the CameraSwitch.
    platform::Ref<platform::SceneObject> CameraSettingsManager;

    void Start() override;
    // Switches to the drop-down's mode and stores it; bound to the drop-down's change.
    void SetCameraType();

private:
    platform::Ref<platform::Dropdown> dropDown;
    platform::Ref<CameraSwitch> cam_switcher;
};

}  // namespace game

#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"

namespace game {

class StandardCamera;
class TopDownCamera;
class RTSCamera;
class FPSCamera;
class StandardCameraSettings;
class TopDownCameraSettings;
class RTSCameraSettings;
class FPSCameraSettings;

// Enables exactly one of the four camera controllers on the main camera (0 follow,
// 1 top-down, 2 strategy, 3 first-person), shows only that mode's settings panel, filled from
// the stored settings, tells the walker whether first-person mode is on, and switches off
// obstruction fading for the two modes that do not follow the ball. A new ball is a new
// target with fading of its own: the switch gives it the mode's fading (off for strategy and
// first-person, as the panel's toggles show for the others) as soon as a camera takes it.
class CameraSwitch : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CameraSwitch";
    static void Reflect(platform::TypeBuilder<CameraSwitch>& t);

    static constexpr int kModeCount = 4;

    // Raised on every switch: true for first-person, false otherwise.
    inline static platform::WiredEvent<bool> TogglePlayerFPSMode;

    platform::Ref<StandardCameraSettings> standardSettings;
    platform::Ref<TopDownCameraSettings> topdownSettings;
    platform::Ref<RTSCameraSettings> rtsSettings;
    platform::Ref<FPSCameraSettings> fpsSettings;

    // Finds the controllers on the main camera, then switches to the stored mode.
    void Init();
    // Any index but 0 to 3 changes nothing.
    void SwitchToCamera(int cam_type);
    void SwitchToStandard();
    void SwitchToTopDown();
    void SwitchToRTS();
    void SwitchToFPS();

    void Update() override;

private:
    void SwitchTo(int newMode);
    void ShowWalker(bool shown);
    void StopObstructionFading();

    platform::Ref<StandardCamera> standard;
    platform::Ref<TopDownCamera> topDown;
    platform::Ref<RTSCamera> rts;
    platform::Ref<FPSCamera> fps;
    int mode = -1;
    // The targets the mode's fading was last given to.
    platform::Ref<platform::SceneObject> followed;
    platform::Ref<platform::SceneObject> followedFromAbove;
};

}  // namespace game

#pragma once

#include <memory>
#include <string>

#include "cameras/MultitouchHandler.h"
#include "cameras/PanelCamera.h"
#include "cameras/TouchHandler.h"
#include "platform/core/SceneObject.h"

namespace game {

class RTSCameraSettings;

// The free strategy camera: hovers at a set distance from the ground point it looks at,
// pitched down, and pans, turns and zooms by input axes or, in touch mode, by one finger
// (pan) and two (pinch to zoom, twist to turn). It keeps its height over the ground layers.
class RTSCamera : public PanelCamera<RTSCamera, RTSCameraSettings> {
public:
    static constexpr std::string_view kTypeName = "RTSCamera";
    static void Reflect(platform::TypeBuilder<RTSCamera>& t);

    struct PositionSettings {
        static constexpr std::string_view kTypeName = "RTSCamera.PositionSettings";
        static void Reflect(platform::TypeBuilder<PositionSettings>& t);
        bool invertPan = true;
        float panSmooth = 7.0f;
        float distanceFromGround = 40.0f;
        bool allowZoom = true;
        float zoomSmooth = 5.0f;
        // Kept by the strategy panel; the zoom here takes the input as it comes.
        float zoomStep = 5.0f;
        // The closest the zoom goal comes.
        float maxZoom = 25.0f;
        // The farthest.
        float minZoom = 80.0f;
        float newDistance = 40.0f;
    };
    struct OrbitSettings {
        static constexpr std::string_view kTypeName = "RTSCamera.OrbitSettings";
        static void Reflect(platform::TypeBuilder<OrbitSettings>& t);
        float xRotation = 50.0f;
        float yRotation = 0.0f;
        bool allowYOrbit = true;
        float yOrbitSmooth = 0.5f;
    };
    struct InputSettings {
        static constexpr std::string_view kTypeName = "RTSCamera.InputSettings";
        static void Reflect(platform::TypeBuilder<InputSettings>& t);
        std::string PAN = "Fire1";
        std::string ORBIT_Y = "Fire2";
        std::string ZOOM = "Mouse ScrollWheel";
    };
    struct MobileSettings {
        static constexpr std::string_view kTypeName = "RTSCamera.MobileSettings";
        static void Reflect(platform::TypeBuilder<MobileSettings>& t);
        bool useMobileInput = false;
        float minimumPinchDelta = 0.1f;
        float minimumTurnAngle = 0.1f;
    };

    int groundLayer = 0;
    PositionSettings position;
    OrbitSettings orbit;
    InputSettings input;
    MobileSettings mobile;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ReadInput();
    void Zoom();
    void AxisTurn();
    void TouchTurn();
    void Pan(bool moving, platform::Vector2 amount);

    std::unique_ptr<TouchHandler> singleTouch;
    std::unique_ptr<MultitouchHandler> multiTouch;
    platform::Vector3 destination{0.0f};
    platform::Vector3 camVel{0.0f};
    float panInput = 0.0f;
    float orbitInput = 0.0f;
    float zoomInput = 0.0f;
    int panDirection = 0;
    platform::Vector3 targetPos{0.0f};
};

}  // namespace game

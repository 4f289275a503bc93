#pragma once

#include <memory>
#include <string>

#include "cameras/MultitouchHandler.h"
#include "cameras/PanelCamera.h"
#include "platform/core/SceneObject.h"

namespace game {

class TopDownCameraSettings;

// A steep, high camera that follows its target from a fixed pitch; the player turns it
// about the vertical and zooms it between two limits, by input axes or by two fingers.
class TopDownCamera : public PanelCamera<TopDownCamera, TopDownCameraSettings> {
public:
    static constexpr std::string_view kTypeName = "TopDownCamera";
    static void Reflect(platform::TypeBuilder<TopDownCamera>& t);

    struct PositionSettings {
        static constexpr std::string_view kTypeName = "TopDownCamera.PositionSettings";
        static void Reflect(platform::TypeBuilder<PositionSettings>& t);
        // Signed: negative distances put the camera behind and above the target.
        float distanceFromTarget = -50.0f;
        bool allowZoom = true;
        float zoomSmooth = 100.0f;
        float zoomStep = 2.0f;
        // The nearest the zoom goal comes.
        float maxZoom = -30.0f;
        // The farthest.
        float minZoom = -60.0f;
        bool smoothFollow = true;
        float smooth = 0.05f;
        float newDistance = -50.0f;
    };
    struct OrbitSettings {
        static constexpr std::string_view kTypeName = "TopDownCamera.OrbitSettings";
        static void Reflect(platform::TypeBuilder<OrbitSettings>& t);
        float xRotation = -65.0f;
        float yRotation = -180.0f;
        bool allowOrbit = true;
        float yOrbitSmooth = 0.5f;
    };
    struct InputSettings {
        static constexpr std::string_view kTypeName = "TopDownCamera.InputSettings";
        static void Reflect(platform::TypeBuilder<InputSettings>& t);
        std::string MOUSE_ORBIT = "Fire1";
        std::string ZOOM = "Mouse ScrollWheel";
    };
    struct MobileSettings {
        static constexpr std::string_view kTypeName = "TopDownCamera.MobileSettings";
        static void Reflect(platform::TypeBuilder<MobileSettings>& t);
        bool useMobileInput = false;
        float minimumPinchDelta = 1.0f;
        float minimumTurnAngle = 0.05f;
    };

    platform::Ref<platform::SceneObject> target;
    PositionSettings position;
    OrbitSettings orbit;
    InputSettings input;
    MobileSettings mobile;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetCameraTarget(platform::SceneObject* t);

private:
    void ReadInput();
    void Zoom();
    void MoveToTarget();
    void LookAtTarget();
    void Turn();

    std::unique_ptr<MultitouchHandler> multiTouch;
    platform::Vector3 destination{0.0f};
    platform::Vector3 camVelocity{0.0f};
    float mouseOrbitInput = 0.0f;
    float zoomInput = 0.0f;
};

}  // namespace game

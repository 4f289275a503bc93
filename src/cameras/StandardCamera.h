/*
 * Declares the follow camera's tunable settings, grouped by purpose, and the private state its
 * frame and physics methods share. Some settings double as live state: input and collision keep
 * rewriting the distances and orbit angles, so their defaults are only starting values.
 */
#pragma once

#include <string>

#include "cameras/PanelCamera.h"
#include "platform/core/SceneObject.h"

namespace game {

// A forward declaration is enough here, as the handler is held only through a Ref.
class CollisionHandler;
class StandardCameraSettings;

// The orbiting follow camera: stands at a signed distance from a look-at point above its
// target, orbits and zooms by input, and pulls in when scenery cuts into the view.
class StandardCamera : public PanelCamera<StandardCamera, StandardCameraSettings> {
public:
    static constexpr std::string_view kTypeName = "StandardCamera";
    static void Reflect(platform::TypeBuilder<StandardCamera>& t);

    struct PositionSettings {
        static constexpr std::string_view kTypeName = "StandardCamera.PositionSettings";
        static void Reflect(platform::TypeBuilder<PositionSettings>& t);
        // The y part goes along the world's up axis, x and z along the camera's right and forward.
        platform::Vector3 targetPosOffset{0.0f, 3.4f, 0.0f};
        float distanceFromTarget = -8.0f;
        float zoomSmooth = 100.0f;
        // Change of newDistance per unit of zoom input, applied once a frame.
        float zoomStep = 2.0f;
        // The nearest distance; it must not be below minZoom, or the two clamps would fight.
        float maxZoom = -2.0f;
        float minZoom = -15.0f;
        bool smoothFollow = true;
        float smooth = 0.05f;
        // The goal that distanceFromTarget eases toward; set both to the same value to change the
        // distance without a glide.
        float newDistance = -8.0f;
        // Written after each collision test and used in the next step while the handler reports a
        // collision.
        float adjustmentDistance = -8.0f;
    };
    struct OrbitSettings {
        static constexpr std::string_view kTypeName = "StandardCamera.OrbitSettings";
        static void Reflect(platform::TypeBuilder<OrbitSettings>& t);
        float xRotation = -20.0f;
        float yRotation = -180.0f;
        float maxXRotation = 25.0f;
        float minXRotation = -50.0f;
        float xOrbitSmooth = 0.5f;
        float yOrbitSmooth = 0.5f;
        bool allowOrbit = true;
        // Adds the target's yaw to yRotation, so the camera swings round as the target turns.
        bool rotateWithTarget = true;
    };
    struct InputSettings {
        static constexpr std::string_view kTypeName = "StandardCamera.InputSettings";
        static void Reflect(platform::TypeBuilder<InputSettings>& t);
        std::string MOUSE_ORBIT = "Fire1";
        std::string ZOOM = "Mouse ScrollWheel";
        bool allowZoomInput = true;
    };
    struct DebugSettings {
        static constexpr std::string_view kTypeName = "StandardCamera.DebugSettings";
        static void Reflect(platform::TypeBuilder<DebugSettings>& t);
        bool drawDesiredCollisionLines = true;
        bool drawAdjustedCollisionLines = true;
    };

    platform::Ref<platform::SceneObject> target;
    bool useCollision = true;
    PositionSettings position;
    OrbitSettings orbit;
    InputSettings input;
    DebugSettings debug;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetCameraTarget(platform::SceneObject* t);

private:
    void MoveToTarget();
    void LookAtTarget();
    void OrbitTarget();
    void ReadInput();
    void ZoomInOnTarget();
    void DrawDebugLines() const;

    platform::Ref<CollisionHandler> collision;
    platform::Vector3 targetPos{0.0f};
    platform::Vector3 destination{0.0f};
    platform::Vector3 adjustedDestination{0.0f};
    // Carried from step to step for the smoothed follow; resetting it would break the motion's
    // continuity.
    platform::Vector3 camVel{0.0f};
    float zoomInput = 0.0f;
    // Only its being above zero matters; the mouse axes give the amount of orbit.
    float mouseOrbitInput = 0.0f;
};

}  // namespace game

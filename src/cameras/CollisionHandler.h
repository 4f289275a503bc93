#pragma once

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace game {

// Tells the follow camera whether scenery cuts into its view, from rays toward the corners
// of its near plane (the clip points) and one point behind it.
class CollisionHandler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CollisionHandler";
    static void Reflect(platform::TypeBuilder<CollisionHandler>& t);

    int collisionLayer = 0;
    bool colliding = false;
    std::vector<platform::Vector3> adjustedCameraClipPoints;
    std::vector<platform::Vector3> desiredCameraClipPoints;

    void Initialize(platform::Camera* cam);
    bool initialized() const { return camera.assigned(); }
    void UpdateCollisionHandler(const platform::Vector3& cameraDestination,
                                const platform::Vector3& targetPos);
    float GetAdjustedDistanceWithRayFrom(const platform::Vector3& from) const;
    void UpdateCameraClipPoints(const platform::Vector3& cameraPosition,
                                const platform::Quaternion& atRotation,
                                std::vector<platform::Vector3>& intoArray) const;
    bool CollisionDetectedAtClipPoints(const std::vector<platform::Vector3>& clipPoints,
                                       const platform::Vector3& fromPosition) const;
    void CheckColliding(const platform::Vector3& targetPosition);

private:
    platform::Ref<platform::Camera> camera;
};

}  // namespace game

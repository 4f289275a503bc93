/*
 * Works out whether something blocks the line between a target and the camera's view. Initialize
 * must supply the camera first, since the corner calculation returns early without one.
 * UpdateCollisionHandler then builds points for the camera's present place and for its wanted
 * place, and sets colliding from rays cast at the wanted set. GetAdjustedDistanceWithRayFrom and
 * CheckColliding reuse that stored set, so their answers are as old as the last update.
 */
#include "cameras/CollisionHandler.h"

#include <cmath>

#include "platform/physics/Physics.h"

namespace game {

TB_REGISTER_TYPE(CollisionHandler);

void CollisionHandler::Reflect(platform::TypeBuilder<CollisionHandler>& t) {
    t.Field("collisionLayer", &CollisionHandler::collisionLayer)
        .Field("colliding", &CollisionHandler::colliding)
        .Field("adjustedCameraClipPoints", &CollisionHandler::adjustedCameraClipPoints)
        .Field("desiredCameraClipPoints", &CollisionHandler::desiredCameraClipPoints);
}

void CollisionHandler::Initialize(platform::Camera* cam) {
    camera = cam;
    adjustedCameraClipPoints.assign(5, platform::Vector3(0.0f));
    desiredCameraClipPoints.assign(5, platform::Vector3(0.0f));
}

void CollisionHandler::UpdateCollisionHandler(const platform::Vector3& cameraDestination,
                                              const platform::Vector3& targetPos) {
    UpdateCameraClipPoints(transform().position(), transform().rotation(),
                           adjustedCameraClipPoints);
    UpdateCameraClipPoints(cameraDestination, transform().rotation(), desiredCameraClipPoints);
    colliding = CollisionDetectedAtClipPoints(desiredCameraClipPoints, targetPos);
}

// Fills intoArray with four near-plane corners and a fifth point one unit behind the camera.
// Without a camera the array keeps its old contents.
void CollisionHandler::UpdateCameraClipPoints(const platform::Vector3& cameraPosition,
                                              const platform::Quaternion& atRotation,
                                              std::vector<platform::Vector3>& intoArray) const {
    const platform::Camera* cam = camera.get();
    if (!cam) return;
    const float z = cam->nearClipPlane;
    // The field of view goes to the tangent as it is, in radians, and unhalved; the corners
    // this gives are wide, and a negative factor only swaps them.
    const float x = std::tan(cam->fieldOfView / 3.41f) * z;
    const float y = x / cam->aspect();
    intoArray.clear();
    intoArray.push_back(atRotation * platform::Vector3(-x, y, z) + cameraPosition);
    intoArray.push_back(atRotation * platform::Vector3(x, y, z) + cameraPosition);
    intoArray.push_back(atRotation * platform::Vector3(-x, -y, z) + cameraPosition);
    intoArray.push_back(atRotation * platform::Vector3(x, -y, z) + cameraPosition);
    // This point takes its direction from the component's own transform, not from atRotation; the
    // two agree because UpdateCollisionHandler passes that same rotation.
    intoArray.push_back(cameraPosition - transform().forward());
}

bool CollisionHandler::CollisionDetectedAtClipPoints(
    const std::vector<platform::Vector3>& clipPoints, const platform::Vector3& fromPosition) const {
    for (const platform::Vector3& point : clipPoints) {
        const platform::Vector3 toPoint = point - fromPosition;
        const float distance = glm::length(toPoint);
        // A point lying on the origin has no direction, and dividing by its zero length would
        // spoil the ray.
        if (distance <= 0.0f) continue;
        platform::Ray ray{fromPosition, toPoint / distance};
        platform::RaycastHit hit;
        // Limiting the ray to the point's distance keeps scenery beyond the point from counting.
        if (platform::Physics::Raycast(ray, hit, distance, collisionLayer)) return true;
    }
    return false;
}

// Returns the nearest hit, so hits at 4, 2.5 and 3 give 2.5. Internally -1 means no hit yet; the
// caller receives 0 in that case.
float CollisionHandler::GetAdjustedDistanceWithRayFrom(const platform::Vector3& from) const {
    float distance = -1.0f;
    for (const platform::Vector3& point : desiredCameraClipPoints) {
        const platform::Vector3 toPoint = point - from;
        const float length = glm::length(toPoint);
        if (length <= 0.0f) continue;
        platform::Ray ray{from, toPoint / length};
        platform::RaycastHit hit;
        if (platform::Physics::Raycast(ray, hit)) {
            if (distance == -1.0f || hit.distance < distance) distance = hit.distance;
        }
    }
    return distance == -1.0f ? 0.0f : distance;
}

void CollisionHandler::CheckColliding(const platform::Vector3& targetPosition) {
    colliding = CollisionDetectedAtClipPoints(desiredCameraClipPoints, targetPosition);
}

}  // namespace game

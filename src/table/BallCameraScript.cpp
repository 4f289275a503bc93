/*
 * Writes initDistance into the camera's newDistance once, at Start, and does nothing when no
 * camera is set.
 */
#include "table/BallCameraScript.h"

#include "cameras/StandardCamera.h"

namespace game {

TB_REGISTER_TYPE(BallCameraScript);

void BallCameraScript::Reflect(platform::TypeBuilder<BallCameraScript>& t) {
    t.Field("stdCamera", &BallCameraScript::stdCamera)
        .Field("initDistance", &BallCameraScript::initDistance);
}

void BallCameraScript::Start() {
    if (stdCamera) stdCamera->position.newDistance = initDistance;
}

}  // namespace game

/*
 * Moves its object toward the target by a fixed fraction per Update, so the speed of approach
 * depends on the frame rate; without a target it stays put.
 */
#include "devices/CameraLerp.h"

#include "platform/core/Math.h"

namespace game {

TB_REGISTER_TYPE(CameraLerp);

void CameraLerp::Reflect(platform::TypeBuilder<CameraLerp>& t) {
    t.Field("targetOffset", &CameraLerp::targetOffset)
        .Field("target", &CameraLerp::target)
        .Field("lerpFactor", &CameraLerp::lerpFactor);
}

void CameraLerp::Update() {
    if (!target) return;
    const platform::Vector3 goal = target->transform().position();
    // With lerpFactor 0.05 the resting distance is 19 times the offset.
    const platform::Vector3 position =
        platform::math::Lerp(transform().position() + targetOffset, goal, lerpFactor);
    transform().SetPosition(position);
    transform().SetRotation(platform::math::LookRotation(position + targetOffset - goal));
}

}  // namespace game

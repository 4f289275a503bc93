/*
 * Derives the swing from absolute game time, so no direction or progress is carried between
 * frames.
 */
#include "lights/LaserRotation.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace game {

TB_REGISTER_TYPE(LaserRotation);

void LaserRotation::Reflect(platform::TypeBuilder<LaserRotation>& b) {
    b.Field("tSpeed", &LaserRotation::tSpeed)
        .Field("limitA", &LaserRotation::limitA)
        .Field("limitB", &LaserRotation::limitB)
        .Field("t", &LaserRotation::t);
}

void LaserRotation::Update() {
    // With tSpeed 0.5, t is 0.5 at 1 s, 1 at 2 s and 0.5 again at 3 s.
    t = platform::math::PingPong(static_cast<float>(platform::Time::time()) * tSpeed, 1.0f);
    transform().SetRotation(
        platform::math::Slerp(platform::math::Euler(limitA), platform::math::Euler(limitB), t));
}

}  // namespace game

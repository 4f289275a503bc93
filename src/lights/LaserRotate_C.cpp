/*
 * Scales each rate by the frame time so the turn does not depend on frame rate: 90 over a 0.5 s
 * frame gives 45 degrees.
 */
#include "lights/LaserRotate_C.h"

#include "platform/core/Time.h"

namespace game {

TB_REGISTER_TYPE(LaserRotate_C);

void LaserRotate_C::Reflect(platform::TypeBuilder<LaserRotate_C>& t) {
    t.Field("speedx", &LaserRotate_C::speedx)
        .Field("speedy", &LaserRotate_C::speedy)
        .Field("speedz", &LaserRotate_C::speedz);
}

void LaserRotate_C::Update() {
    const float dt = platform::Time::deltaTime();
    transform().Rotate({speedx * dt, speedy * dt, speedz * dt});
}

}  // namespace game

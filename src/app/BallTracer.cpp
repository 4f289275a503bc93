/*
 * Forwards the ball's collision and trigger contacts to the current BalanceRecorder, which counts
 * them by device; without a current recorder, or a collider in the collision, nothing is counted.
 */
#include "app/BallTracer.h"

#include "app/BalanceRecorder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace app {

void BallTracer::OnCollisionEnter(const platform::Collision& collision) {
    BalanceRecorder* recorder = BalanceRecorder::Current();
    if (recorder && collision.collider) recorder->Touched(collision.collider->object());
}

void BallTracer::OnTriggerEnter(platform::Collider& other) {
    if (BalanceRecorder* recorder = BalanceRecorder::Current()) recorder->Touched(other.object());
}

}  // namespace app

/*
 * Runs a shake as a countdown: DoShake stores the pose and copies the settings, and Update
 * scatters the object around that pose until ShakeIntensity has run down to zero or below. The
 * countdown, not the Shaking flag, keeps the motion going; the flag drops one Update after the
 * last shaken frame.
 */
#include "devices/CameraShakeScript.h"

#include "platform/core/Random.h"

namespace game {

TB_REGISTER_TYPE(CameraShakeScript);

void CameraShakeScript::Reflect(platform::TypeBuilder<CameraShakeScript>& t) {
    t.Field("Shaking", &CameraShakeScript::Shaking)
        .Field("decay", &CameraShakeScript::decay)
        .Field("intensity", &CameraShakeScript::intensity)
        .Field("doShakeEvent", &CameraShakeScript::doShakeEvent)
        .Operation("DoShake", &CameraShakeScript::DoShake);
}

void CameraShakeScript::Start() {
    Shaking = false;
}

void CameraShakeScript::DoShake() {
    OriginalPos = transform().position();
    OriginalRot = transform().rotation();
    // Working copies, so editing the public settings during a shake does not alter it.
    ShakeIntensity = intensity;
    ShakeDecay = decay;
    Shaking = true;
    doShakeEvent.Invoke();
}

void CameraShakeScript::Update() {
    if (ShakeIntensity > 0.0f) {
        transform().SetPosition(OriginalPos +
                                platform::Random::InsideUnitSphere() * ShakeIntensity);
        const float a = platform::Random::Range(-ShakeIntensity, ShakeIntensity);
        const float b = platform::Random::Range(-ShakeIntensity, ShakeIntensity);
        const float c = platform::Random::Range(-ShakeIntensity, ShakeIntensity);
        const float d = platform::Random::Range(-ShakeIntensity, ShakeIntensity);
        // The components are nudged directly, not turned by an angle.
        transform().SetRotation(
            platform::Quaternion(OriginalRot.w + 0.2f * d, OriginalRot.x + 0.2f * a,
                                 OriginalRot.y + 0.2f * b, OriginalRot.z + 0.2f * c));
        // With intensity 0.5 and decay 0.25 two frames shake, at 0.5 and 0.25, and the third
        // clears Shaking; a decay of zero would never end it.
        ShakeIntensity -= ShakeDecay;
    } else if (Shaking) {
        Shaking = false;
    }
}

}  // namespace game

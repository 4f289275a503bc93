#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"

namespace game {

// Raised when a shake starts.
class DoShakeEvent : public platform::WiredEvent<> {};

// Jolts its object (a camera) on request: each frame a random offset inside a sphere of the
// current intensity around the pose the shake began at, and a random twist of the rotation's
// components; the intensity drops by a fixed amount per frame, whatever the frame rate. The
// object stays where the last shaken frame put it. The engine keeps rotations of unit length,
// so the twisted rotation is normalised when it is set.
class CameraShakeScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "CameraShakeScript";
    static void Reflect(platform::TypeBuilder<CameraShakeScript>& t);

    bool Shaking = false;
    float decay = 0.0f;
    float intensity = 0.0f;
    DoShakeEvent doShakeEvent;

    void Start() override;
    void Update() override;

    void DoShake();

    float currentIntensity() const { return ShakeIntensity; }

private:
    float ShakeDecay = 0.0f;
    float ShakeIntensity = 0.0f;
    platform::Vector3 OriginalPos{0.0f};
    platform::Quaternion OriginalRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game

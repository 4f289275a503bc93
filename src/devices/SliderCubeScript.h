#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

class CircleLightScript;

class SliderCubeEvent : public platform::WiredEvent<> {};

// A drop block: struck, it sinks, pays and lights its circle light; it counts again only
// after its bank has raised it and the rise has finished (OnAnimationComplete).
class SliderCubeScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SliderCubeScript";
    static void Reflect(platform::TypeBuilder<SliderCubeScript>& t);

    platform::Ref<CircleLightScript> circleLight;
    int score = 10;
    SliderCubeEvent onHit;
    std::string tweenNameDown;
    std::string tweenNameUp;
    platform::Ref<platform::AudioSource> audioSource;
    // Down; the bank reads it.
    bool hit = false;

    void OnCollisionEnter(const platform::Collision& collision) override;

    bool IsTouched() const { return hit; }
    void ResetSlider();
    void OnAnimationComplete();

    bool isReady() const { return animationComplete; }

private:
    bool animationComplete = true;
};

}  // namespace game

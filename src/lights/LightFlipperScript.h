#pragma once

#include <vector>

#include "lights/LightScript.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"

namespace game {

class LightFlipperEvent : public platform::WiredEvent<> {};

// A row of lane lamps whose locks the flippers move from lamp to lamp (the lane change).
// When every lamp is locked the row raises `onLightsLocked` and clears its resettable lamps.
// Between games it plays an attract show. A row without lamps does nothing.
class LightFlipperScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LightFlipperScript";
    static void Reflect(platform::TypeBuilder<LightFlipperScript>& t);

    // The lane lamps in their order on the table.
    std::vector<platform::Ref<LightScript>> lights;
    LightFlipperEvent onLightsLocked;

    void Start() override;
    void Update() override;

    void FlipperMove(bool right);
    void PinballGameOver();
    void PinballNewGame();
    void LightsOn();
    void LightsSequence();
    void LightsOff();
    platform::Routine DelayLight(platform::Ref<LightScript> light, float delayTimeSec);

    int cursor() const { return lightIndex; }
    bool attractShowOn() const { return lightOnStatus; }

private:
    int Wrap(int index) const;
    bool IsLocked(int index) const;
    // Gives the lamp at `index` the lock state `lock` by its own rules.
    void TakeLockState(int index, bool lock);
    int CountLocked() const;

    int lightIndex = 0;
    bool lightOnStatus = false;
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "lights/LightScript.h"
#include "platform/core/SceneObject.h"

namespace game {

class PinballScript;

// The row of arrow lamps in front of the shots. On request it starts a mission on a random
// lamp that has carried none since the missions were reset (the lamp blinks, stays lit, and a
// voice announces it); the lamp's own trigger completes it. Between games it plays random
// light patterns on the arrows. A row without lamps starts nothing and shows nothing.
class LightArrowManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LightArrowManager";
    static void Reflect(platform::TypeBuilder<LightArrowManager>& t);

    std::vector<platform::Ref<LightScript>> lightsArrow;
    platform::Ref<PinballScript> pinball;
    std::string missionVoice;

    void Start() override;

    void NewMission();
    void GotMission(LightScript* light);
    void ResetAllMission();
    void LightOnRandom();
    void LightsOn();
    void LightsRandom();
    void LightsSequence();
    void LightsOff();
    platform::Routine DelayLight(platform::Ref<LightScript> light, float delayTimeSec);
    void PinballGameOver();
    void PinballNewGame();

    bool attractShowOn() const { return lightOnStatus; }

private:
    bool lightOnStatus = false;
};

}  // namespace game

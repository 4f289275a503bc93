/*
 * Switches the arrow row between a show that repeats while no game runs and missions started on
 * request. Start enters the show through PinballGameOver; each repeat of LightsOn draws one of two
 * patterns or darkness. The patterns only start delayed routines, and lightOnStatus, shared by
 * them all, decides on waking whether they may still blink a lamp. Missions use the flags kept in
 * the lamps themselves, so this class stores no current mission.
 */
#include "lights/LightArrowManager.h"

#include "platform/core/Random.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(LightArrowManager);

namespace {
const platform::Name kLightsOn("LightsOn");

// A completed lamp stays out of the draw until its Init clears both flags.
bool IsFree(const LightScript& lamp) {
    return !lamp.IsMissionStart() && !lamp.IsMissionComplete();
}
}  // namespace

void LightArrowManager::Reflect(platform::TypeBuilder<LightArrowManager>& t) {
    t.Field("lightsArrow", &LightArrowManager::lightsArrow)
        .Field("pinball", &LightArrowManager::pinball)
        .Field("missionVoice", &LightArrowManager::missionVoice)
        .Operation("NewMission", &LightArrowManager::NewMission)
        .Operation("GotMission", &LightArrowManager::GotMission)
        .Operation("ResetAllMission", &LightArrowManager::ResetAllMission)
        .Operation("LightOnRandom", &LightArrowManager::LightOnRandom)
        .Operation("LightsOn", &LightArrowManager::LightsOn)
        .Operation("LightsRandom", &LightArrowManager::LightsRandom)
        .Operation("LightsSequence", &LightArrowManager::LightsSequence)
        .Operation("LightsOff", &LightArrowManager::LightsOff)
        .Operation("PinballGameOver", &LightArrowManager::PinballGameOver)
        .Operation("PinballNewGame", &LightArrowManager::PinballNewGame);
}

void LightArrowManager::Start() {
    PinballGameOver();
}

void LightArrowManager::NewMission() {
    bool anyFree = false;
    for (const auto& lamp : lightsArrow) {
        if (!lamp) continue;
        if (lamp->IsMissionStart()) return;  // one mission at a time
        anyFree = anyFree || IsFree(*lamp);
    }
    // Every lamp has carried its mission (a missing lamp never can).
    if (!anyFree) return;
    // Draw until a free lamp comes up, so every free lamp is equally likely.
    const int n = static_cast<int>(lightsArrow.size());
    for (;;) {
        LightScript* lamp =
            lightsArrow[static_cast<std::size_t>(platform::Random::Range(0, n))].get();
        // The loop can end only because anyFree was established above; without that check a
        // used-up row would spin here forever.
        if (!lamp || !IsFree(*lamp)) continue;
        lamp->SetMissionStart(true);
        // True also schedules the switch-on that leaves the lamp lit after blinking.
        lamp->LightBlink(true);
        if (pinball) pinball->PlayVoice(missionVoice);
        return;
    }
}

void LightArrowManager::GotMission(LightScript* light) {
    if (light) light->SetLightOff();
}

void LightArrowManager::ResetAllMission() {
    for (const auto& lamp : lightsArrow) {
        if (lamp) lamp->Init();
    }
}

void LightArrowManager::LightOnRandom() {}

void LightArrowManager::PinballGameOver() {
    if (lightsArrow.empty()) return;
    // The period grows with the row so a sequence fits inside it: 5 lamps repeat every 1.5 s, and
    // the last one starts at 1.0 s.
    const float period = static_cast<float>(lightsArrow.size()) * 0.3f;
    InvokeRepeating(kLightsOn, 0.0f, period);
    LightsOn();
}

void LightArrowManager::PinballNewGame() {
    // The repeat is cancelled first, since another LightsOn would set lightOnStatus again.
    CancelInvoke(kLightsOn);
    LightsOff();
}

void LightArrowManager::LightsOn() {
    // Set before the draw because the dark case, LightsOff, has to clear it again.
    lightOnStatus = true;
    switch (platform::Random::Range(0, 3)) {
        case 0:
            LightsRandom();
            break;
        case 1:
            LightsSequence();
            break;
        default:
            LightsOff();
            break;
    }
}

void LightArrowManager::LightsRandom() {
    for (const auto& lamp : lightsArrow) {
        StartRoutine(DelayLight(lamp, platform::Random::Range(0.0f, 2.0f) + 0.2f));
    }
}

void LightArrowManager::LightsSequence() {
    float delay = 0.0f;
    for (const auto& lamp : lightsArrow) {
        delay += 0.2f;
        StartRoutine(DelayLight(lamp, delay));
    }
}

// The lamp is passed by value because the routine resumes after the caller's loop has ended.
platform::Routine LightArrowManager::DelayLight(platform::Ref<LightScript> light,
                                                float delayTimeSec) {
    co_await platform::WaitSeconds{delayTimeSec};
    // Tested after the wait, so a routine that wakes while the show is off does nothing.
    if (lightOnStatus && light) light->LightBlink(false);
}

void LightArrowManager::LightsOff() {
    lightOnStatus = false;
    for (const auto& lamp : lightsArrow) {
        if (lamp) lamp->ResetBlink();
    }
}

}  // namespace game

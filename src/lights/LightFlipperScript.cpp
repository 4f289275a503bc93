/*
 * Moves locks along a row of lamps, watches for a full row, and runs a light show between games.
 * FlipperMove shifts one lock per call by exchanging the states of two neighbours, while Update
 * checks every frame whether all lamps are locked. The locks live in the lamps; this class keeps
 * only the cursor, lightIndex, and the show flag that delayed routines test on waking.
 */
#include "lights/LightFlipperScript.h"

#include "platform/core/Random.h"

namespace game {

TB_REGISTER_TYPE(LightFlipperScript);

namespace {
const platform::Name kLightsOn("LightsOn");
}

void LightFlipperScript::Reflect(platform::TypeBuilder<LightFlipperScript>& t) {
    t.Field("lights", &LightFlipperScript::lights)
        .Field("onLightsLocked", &LightFlipperScript::onLightsLocked)
        .Operation("FlipperMove", &LightFlipperScript::FlipperMove)
        .Operation("PinballGameOver", &LightFlipperScript::PinballGameOver)
        .Operation("PinballNewGame", &LightFlipperScript::PinballNewGame)
        .Operation("LightsOn", &LightFlipperScript::LightsOn)
        .Operation("LightsSequence", &LightFlipperScript::LightsSequence)
        .Operation("LightsOff", &LightFlipperScript::LightsOff);
}

void LightFlipperScript::Start() {
    PinballGameOver();
}

// Corrects a single step past either end, which is all the callers take: with 3 lamps, 3 becomes 0
// and -1 becomes 2.
int LightFlipperScript::Wrap(int index) const {
    const int n = static_cast<int>(lights.size());
    if (index >= n) return 0;
    if (index < 0) return n - 1;
    return index;
}

bool LightFlipperScript::IsLocked(int index) const {
    const LightScript* lamp = lights[static_cast<std::size_t>(index)].get();
    return lamp && lamp->locked;
}

// The lamp has the last word: one without useLock refuses the lock, and one without useResetLock
// keeps the lock it has. SetLock also sends scoreLock upwards.
void LightFlipperScript::TakeLockState(int index, bool lock) {
    LightScript* lamp = lights[static_cast<std::size_t>(index)].get();
    if (!lamp) return;
    if (lock) {
        lamp->SetLock();
    } else if (lamp->useResetLock) {
        lamp->ForceReset();
    }
}

int LightFlipperScript::CountLocked() const {
    int count = 0;
    for (const auto& lamp : lights) count += lamp && lamp->locked ? 1 : 0;
    return count;
}

void LightFlipperScript::FlipperMove(bool right) {
    const int n = static_cast<int>(lights.size());
    if (n == 0) return;
    const int d = right ? -1 : 1;
    // The cursor advances even when no lock can move, as with none or all of the lamps locked.
    lightIndex = Wrap(lightIndex + d);
    const int k = CountLocked();
    if (k < 1 || k >= n) return;
    // Walk until the cursor lamp and its partner differ; 0 < k < n makes that happen within n
    // steps (the bound also covers lamps that refuse a lock mid-walk).
    for (int step = 0; step < n; ++step) {
        // The partner is the lamp the cursor has just left. With lamps 0 and 1 of 3 locked, cursor
        // 0 and d = 1, the pair 1 and 0 match, then 2 and 1 differ, so the lock of lamp 1 passes
        // to lamp 2.
        const int partner = Wrap(lightIndex - d);
        const bool cursorLocked = IsLocked(lightIndex);
        const bool partnerLocked = IsLocked(partner);
        if (cursorLocked != partnerLocked) {
            TakeLockState(lightIndex, partnerLocked);
            TakeLockState(partner, cursorLocked);
            return;
        }
        lightIndex = Wrap(lightIndex + d);
    }
}

void LightFlipperScript::Update() {
    // A missing lamp counts as unlocked but still adds to the size, so a row holding one is not
    // complete.
    if (lights.empty() || CountLocked() < static_cast<int>(lights.size())) return;
    for (const auto& lamp : lights) {
        if (lamp && lamp->useResetLock) lamp->ForceReset();
    }
    // Raised after the resets, so listeners find the resettable lamps released and any lock they
    // set is kept.
    onLightsLocked.Invoke();
}

void LightFlipperScript::PinballGameOver() {
    InvokeRepeating(kLightsOn, 0.0f, 1.0f);
    LightsOn();
}

void LightFlipperScript::PinballNewGame() {
    CancelInvoke(kLightsOn);
    LightsOff();
}

void LightFlipperScript::LightsOn() {
    lightOnStatus = true;
    if (platform::Random::Range(0, 2) == 1) {
        LightsSequence();
    } else {
        LightsOff();
    }
}

void LightFlipperScript::LightsSequence() {
    float delay = 0.0f;
    for (const auto& lamp : lights) {
        delay += 0.2f;
        StartRoutine(DelayLight(lamp, delay));
    }
}

platform::Routine LightFlipperScript::DelayLight(platform::Ref<LightScript> light,
                                                 float delayTimeSec) {
    co_await platform::WaitSeconds{delayTimeSec};
    // The flag is read after the wait, which keeps a sequence begun earlier from lighting lamps
    // once LightsOff has run.
    if (lightOnStatus && light) light->SetLightOn();
}

void LightFlipperScript::LightsOff() {
    lightOnStatus = false;
    for (const auto& lamp : lights) {
        if (!lamp) continue;
        lamp->SetLightOff();
        if (lamp->useResetLock) lamp->ForceReset();
    }
}

}  // namespace game

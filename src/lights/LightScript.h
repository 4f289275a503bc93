#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace game {

class LightTriggerEvent : public platform::WiredEvent<> {};
class LightMissionEndEvent : public platform::WiredEvent<> {};

// One lamp insert of the playfield. It shows its state with a lit mesh, an unlit mesh and the
// colour of its own renderer (each optional); it can blink, latch (lock) and carry a mission.
// A locked lamp is on and its lit mesh takes `lockedColor`. Points go up to the table
// controller by the upward call "AddScore".
//
// Its delayed calls are "Blink" (repeating), "SetLightOn" and "SetLightOff". A blink started
// while another runs adds a second schedule beside it; both stop when the count reaches
// `blinkMaxTime`.
class LightScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "LightScript";
    static void Reflect(platform::TypeBuilder<LightScript>& t);

    platform::Ref<platform::MeshRenderer> lightOn;
    platform::Ref<platform::MeshRenderer> lightOff;
    bool useBlink = false;
    float blinkRepeatTimeSec = 0.1f;
    float blinkMaxTime = 1.0f;
    bool useLock = false;
    bool useResetLock = true;
    bool useTrigger = false;
    platform::Color lockedColor{0.0f, 0.0f, 0.0f, 1.0f};
    platform::Color colorEnabled{1.0f};
    platform::Color colorDisabled{1.0f};
    bool startOn = false;
    bool useMission = false;
    bool resetAfterWait = false;
    float waitForReset = 0.2f;
    int score = 0;
    int scoreLock = 0;
    LightTriggerEvent triggerEvent;
    LightMissionEndEvent missionEndEvent;
    bool locked = false;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void Init();
    void SetLightOn();
    void SetLightOff();
    void ToogleLight();
    bool IsLightOn() const { return _lightOn; }
    void LightBlink(float sec);
    void LightBlink(bool blightOn);
    void Blink();
    void ResetBlink();
    void SetLock();
    void ResetLock();
    void ForceReset();
    bool IsLocked() const { return locked; }
    void MissionStart();
    void MissionEnd();
    bool IsMissionStart() const { return _missionStart; }
    bool IsMissionComplete() const { return _missionComplete; }
    void ResetMission();
    void PinballNewGame();

    // The mission flags, set by the light-arrow manager when it picks this lamp.
    void SetMissionStart(bool value) { _missionStart = value; }

private:
    void ShowLitMesh(bool shown);
    void ColourLitMesh(const platform::Color& color);
    void ColourOwnRenderer(const platform::Color& color, bool lit);

    bool blinkStatus = false;
    float blinkTime = 0.0f;
    bool _lightOn = false;
    platform::Ref<platform::Renderer> _renderer;
    bool _missionStart = false;
    bool _missionComplete = false;
};

}  // namespace game

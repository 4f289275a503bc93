#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/physics/Collider.h"

namespace game {

// True when the gate opens, false when it starts to close.
class GateEvent : public platform::WiredEvent<bool> {};

// A flap that shuts a little while after the ball has gone through its trigger volume and
// opens again on request or at a new game.
class GateScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "GateScript";
    static void Reflect(platform::TypeBuilder<GateScript>& t);

    std::string tweenNameClose;
    std::string tweenNameOpen;
    // The flap: carries both presets, and its local rotation is set before each of them.
    platform::Ref<platform::SceneObject> tweenObject;
    float delay = 1.0f;
    float openGateYAngle = 0.0f;
    GateEvent gateEvent;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void CloseGate();
    void OpenGate();
    void CloseGateEvent();
    void PinballNewGame();

    bool isOpen() const { return open; }

private:
    // Sets the flap's rotation and plays one of its presets; a gate without a flap only
    // keeps its state and raises its event.
    void Swing(float yAngle, const std::string& preset);

    bool open = true;
};

}  // namespace game

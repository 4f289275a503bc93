#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"

namespace game {

class HitCounterEvent : public platform::WiredEvent<> {};

// Counts requests from other devices; when the count reaches its target it raises its event
// three seconds later and starts again from zero.
class HitCounterScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "HitCounterScript";
    static void Reflect(platform::TypeBuilder<HitCounterScript>& t);

    static constexpr float kEventDelay = 3.0f;

    int eventCount = 3;
    HitCounterEvent hitCounterEvent;

    void DecreaseCounter();
    void ResetHitCount();
    void DecreaseCounterImpl();
    void PinballNewGame();

    int count() const { return _eventCount; }

private:
    int _eventCount = 0;
};

}  // namespace game

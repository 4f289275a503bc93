#pragma once

#include <functional>

#include "platform/core/WiredEvent.h"

namespace game {

// One handler held on a process-wide event (a panel's editing event, the switch's
// first-person event) by a component. Dropped again when the component is disabled and, at
// the latest, when it is destroyed, so the event never calls a component that is gone.
class EventRegistration {
public:
    EventRegistration() = default;
    EventRegistration(const EventRegistration&) = delete;
    EventRegistration& operator=(const EventRegistration&) = delete;
    ~EventRegistration() { Drop(); }

    void Join(platform::WiredEvent<bool>& event, std::function<void(bool)> handler) {
        Drop();
        event_ = &event;
        id_ = event.AddListener(std::move(handler));
    }
    void Drop() {
        if (event_) event_->RemoveListener(id_);
        event_ = nullptr;
    }

private:
    platform::WiredEvent<bool>* event_ = nullptr;
    platform::WiredEvent<bool>::ListenerId id_ = 0;
};

}  // namespace game

#pragma once

#include <functional>

#include "platform/core/SceneObject.h"

namespace app {

// Runs a function in its place in the frame's Update order: put beside another component,
// it marks the moments just before and just after that component's Update.
class UpdateHook : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "UpdateHook";

    std::function<void()> onUpdate;

    void Update() override {
        if (onUpdate) onUpdate();
    }
};

}  // namespace app

#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// Switches its own scene object off as soon as it is created: for objects kept in the scene
// data that must not show or act when play starts.
class ObjectDisabler : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ObjectDisabler";

    void Awake() override;
};

}  // namespace game

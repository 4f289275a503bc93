#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// A marker the scene data may place on a mission's objects; it has no fields and no behaviour.
class MissionScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "MissionScript";
};

}  // namespace game

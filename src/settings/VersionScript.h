#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// Shows "Version " and the build's version in the text label on its own object.
class VersionScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "VersionScript";
    static void Reflect(platform::TypeBuilder<VersionScript>& t);

    void Start() override;
};

}  // namespace game

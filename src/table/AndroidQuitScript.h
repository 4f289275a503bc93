#pragma once

#include <string>

#include "platform/core/SceneObject.h"

namespace game {

// Quits after the back key (Escape) has been pressed `escCount` times.
class AndroidQuitScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AndroidQuitScript";
    static void Reflect(platform::TypeBuilder<AndroidQuitScript>& t);

    int escCount = 2;

    void Update() override;

private:
    int _escCount = 0;
};

}  // namespace game

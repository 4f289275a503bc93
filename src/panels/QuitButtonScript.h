#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

namespace game {

// A quit control: its object is hidden where the platform has no quit, and Quit ends the app.
class QuitButtonScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "QuitButtonScript";
    static void Reflect(platform::TypeBuilder<QuitButtonScript>& t);

    void Awake() override;
    void Quit();
};

}  // namespace game

#pragma once

#include "platform/core/SceneObject.h"

namespace game {

// Shows an advert of the default placement when one is ready (bound to buttons and events).
class AdsLauncher : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "AdsLauncher";
    static void Reflect(platform::TypeBuilder<AdsLauncher>& t);

    void ShowAd();
};

}  // namespace game

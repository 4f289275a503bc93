#pragma once

#include <string_view>

namespace platform {

class HouseAdverts;

// The advertising service. There is no network and no third-party code behind it: adverts are
// the game's own (tips, rules, the best score), shown by a HouseAdverts panel registered for a
// placement. A placement without an enabled panel is never ready.
class Advertising {
public:
    static constexpr std::string_view kDefaultPlacement = "default";

    // A panel for the placement has an advert to show and is not showing one already.
    static bool IsReady(std::string_view placement = kDefaultPlacement);
    // Shows the placement's next advert; false (and nothing shown) when it is not ready.
    static bool Show(std::string_view placement = kDefaultPlacement);

    // Panels register themselves while enabled; the first one of a placement serves it.
    static void Register(HouseAdverts& panel);
    static void Unregister(HouseAdverts& panel);
};

}  // namespace platform

/*
 * Keeps one program-wide list of non-owning panel pointers, in registration order, and forwards
 * each readiness or show request to the first panel whose placement matches; without a match the
 * answer is false.
 */
#include "platform/ads/Advertising.h"

#include <algorithm>
#include <vector>

#include "platform/ads/HouseAdverts.h"

namespace platform {
namespace {
std::vector<HouseAdverts*>& Panels() {
    static std::vector<HouseAdverts*> panels;
    return panels;
}

HouseAdverts* PanelFor(std::string_view placement) {
    for (HouseAdverts* panel : Panels()) {
        if (panel->placement == placement) return panel;
    }
    return nullptr;
}
}  // namespace

bool Advertising::IsReady(std::string_view placement) {
    const HouseAdverts* panel = PanelFor(placement);
    return panel && panel->IsReady();
}

bool Advertising::Show(std::string_view placement) {
    HouseAdverts* panel = PanelFor(placement);
    return panel && panel->Show();
}

void Advertising::Register(HouseAdverts& panel) {
    if (std::find(Panels().begin(), Panels().end(), &panel) == Panels().end()) {
        Panels().push_back(&panel);
    }
}

void Advertising::Unregister(HouseAdverts& panel) {
    // Erasing an absent pointer does nothing, so a panel's destructor may call this again after
    // OnDisable.
    std::erase(Panels(), &panel);
}

}  // namespace platform

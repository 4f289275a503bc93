/*
 * Keeps a list of the live flares, which instances() gives read access to; each flare adds itself
 * when constructed and leaves when destroyed.
 */
#include "platform/render/LensFlare.h"

#include "platform/core/Reflect.h"

namespace platform {
namespace {

std::vector<LensFlare*>& Registry() {
    static std::vector<LensFlare*> flares;
    return flares;
}

}  // namespace

void LensFlare::Reflect(TypeBuilder<LensFlare>& t) {
    t.Field("brightness", &LensFlare::brightness)
        .Field("color", &LensFlare::color)
        .Field("size", &LensFlare::size)
        .Field("texture", &LensFlare::texture);
}

LensFlare::LensFlare() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

LensFlare::~LensFlare() {
    auto& flares = Registry();
    // Moving the last flare into the gap avoids a search but does not keep creation order.
    LensFlare* last = flares.back();
    flares[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    flares.pop_back();
}

const std::vector<LensFlare*>& LensFlare::instances() {
    return Registry();
}

}  // namespace platform

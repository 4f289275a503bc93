/*
 * Keeps a list of the live probes, which they join when constructed and leave when destroyed.
 * Removal fills the gap with the last entry, so the list need not be in creation order.
 */
#include "platform/render/ReflectionProbe.h"

#include "platform/core/Reflect.h"

namespace platform {
namespace {

std::vector<ReflectionProbe*>& Registry() {
    static std::vector<ReflectionProbe*> probes;
    return probes;
}

}  // namespace

void ReflectionProbe::Reflect(TypeBuilder<ReflectionProbe>&) {}

ReflectionProbe::ReflectionProbe() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

ReflectionProbe::~ReflectionProbe() {
    auto& probes = Registry();
    ReflectionProbe* last = probes.back();
    // Destroying A in [A, B, C] leaves [C, B], with C's index now 0. If this probe is the last
    // one, it is written over itself and then popped.
    probes[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    probes.pop_back();
}

const std::vector<ReflectionProbe*>& ReflectionProbe::instances() {
    return Registry();
}

}  // namespace platform

/*
 * Sorts the running system into handheld or computer by exact name match, with computer as the
 * fallback for unlisted names.
 */
#include "platform/core/Device.h"

#include <SDL.h>

namespace platform {

DeviceKind DeviceKindOf(std::string_view systemName) {
    return systemName == "Android" || systemName == "iOS" ? DeviceKind::Handheld
                                                          : DeviceKind::Computer;
}

DeviceKind CurrentDeviceKind() {
    return DeviceKindOf(SDL_GetPlatform());
}

}  // namespace platform

#pragma once

#include <string_view>

namespace platform {

// What the game runs on. A phone or tablet is handheld; a computer is not, whether or not it
// has a touch screen.
enum class DeviceKind { Computer, Handheld };

// From the operating system's name as the platform layer reports it ("Android", "iOS",
// "Linux", "Windows", "Mac OS X", ...).
DeviceKind DeviceKindOf(std::string_view systemName);
// The kind of the device this runs on.
DeviceKind CurrentDeviceKind();

}  // namespace platform

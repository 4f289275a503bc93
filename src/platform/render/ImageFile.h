#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA8 pixels (top row first) as a PNG; false with `error` set when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace platform

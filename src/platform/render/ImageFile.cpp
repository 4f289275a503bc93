/*
 * Checks that the buffer matches the image size before stb reads it, then writes the PNG.
 */
#include "platform/render/ImageFile.h"

#include <stb_image_write.h>

namespace platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // Widening before multiplying keeps large sizes from overflowing int; 2 x 2 pixels need 16
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = path + ": the image has no pixels or the wrong number of them";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace platform

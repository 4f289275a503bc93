#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Reads a whole regular file into `text`. A directory, FIFO, socket or device is refused
// before anything blocks on it, and so is a file longer than `maxBytes` (named in the error,
// so a designer knows which limit was met). On failure `error` reads "<path>: <why>".
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text,
                     std::string& error);

// Why `path` cannot be read as a regular file ("" when it can, or when it does not exist).
std::string NotRegularFileReason(const std::string& path);

}  // namespace platform

/*
 * Loads regular files whole under a byte limit and explains in words why a path is refused.
 * ReadRegularFile opens first and then checks type and size on the open descriptor, so the checks
 * concern the very file being read even if the path is replaced meanwhile. The size from fstat is
 * just a starting guess: the read loop goes on to end of file and enforces the limit again. After
 * a failure the text is empty.
 */
#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a regular file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // A failed open is held here too, as a negative value that must not be closed.
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string NotRegularFileReason(const std::string& path) {
    struct stat info {};
    // A failed stat gives no reason here; opening the file is what reports that error.
    if (stat(path.c_str(), &info) != 0) return "";
    return S_ISREG(info.st_mode) ? "" : NotRegular(info.st_mode);
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text,
                     std::string& error) {
    text.clear();
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        error = path + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": " + NotRegular(info.st_mode);
        return false;
    }
    const auto limitText = [&] {
        return path + ": larger than the file size limit of " + std::to_string(maxBytes) + " bytes";
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = limitText();
        return false;
    }
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    for (;;) {
        // The file may have grown since fstat; one byte past the limit is enough to know.
        if (got == text.size()) {
            if (text.size() > maxBytes) {
                error = limitText();
                text.clear();
                return false;
            }
            // Grows by 4096 bytes but stops at one past the limit. With a limit of 10000 and 8000
            // bytes read, the buffer becomes 10001, not 12096. It also gives an empty buffer room,
            // so a read of 0 bytes does mean end of file.
            text.resize(text.size() + 4096 > maxBytes + 1 ? maxBytes + 1 : text.size() + 4096);
        }
        const ssize_t n = read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; try again.
            if (errno == EINTR) continue;
            error = path + ": read failed: " + std::strerror(errno);
            text.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Drops the unused tail of the last growth step.
    text.resize(got);
    return true;
}

}  // namespace platform

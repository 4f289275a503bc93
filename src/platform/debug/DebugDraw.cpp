#include "platform/debug/DebugDraw.h"

namespace platform {
namespace {
std::vector<DebugLine>& Lines() {
    static std::vector<DebugLine> lines;
    return lines;
}
// Lines nobody draws must not pile up in headless runs.
constexpr std::size_t kMaximumLines = 4096;
}  // namespace

void Debug::DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
    if (Lines().size() < kMaximumLines) Lines().push_back({from, to, color});
}

const std::vector<DebugLine>& Debug::lines() {
    return Lines();
}

void Debug::ClearLines() {
    Lines().clear();
}

}  // namespace platform

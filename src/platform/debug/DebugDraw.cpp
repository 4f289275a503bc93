#include "platform/debug/DebugDraw.h"

#include "platform/core/Time.h"

namespace platform {
namespace {

struct FrameLines {
    std::vector<DebugLine> lines;
    long frame = -1;
};

// The buffer holds the lines of one frame: a new frame starts it afresh, so lines nobody
// draws never pile up.
std::vector<DebugLine>& CurrentLines() {
    static FrameLines state;
    if (state.frame != Time::frameCount()) {
        state.lines.clear();
        state.frame = Time::frameCount();
    }
    return state.lines;
}

}  // namespace

void Debug::DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
    CurrentLines().push_back({from, to, color});
}

const std::vector<DebugLine>& Debug::lines() {
    return CurrentLines();
}

void Debug::ClearLines() {
    CurrentLines().clear();
}

}  // namespace platform

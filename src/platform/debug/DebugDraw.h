#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

// Lines drawn during the current frame; the next frame starts with none.
class Debug {
public:
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color);
    static const std::vector<DebugLine>& lines();
    static void ClearLines();
};

}  // namespace platform

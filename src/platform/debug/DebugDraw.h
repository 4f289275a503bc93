#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

// Lines drawn for one frame (the renderer draws them over the scene when debug drawing is on).
class Debug {
public:
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color);
    static const std::vector<DebugLine>& lines();
    static void ClearLines();
};

}  // namespace platform

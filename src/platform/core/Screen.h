#pragma once

namespace platform {

// The drawable size in pixels; the window service keeps it current, headless runs set it.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace platform

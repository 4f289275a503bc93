/*
 * Keeps one process-wide set of screen values, created with its defaults on first use; the setters
 * store what they are given and the getters read it back.
 */
#include "platform/core/Screen.h"

namespace platform {
namespace {
struct ScreenState {
    // Portrait phone proportions until a window says otherwise.
    int width = 720;
    int height = 1280;
    float dpi = 160.0f;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}

}  // namespace platform

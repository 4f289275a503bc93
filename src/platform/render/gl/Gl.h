#pragma once

// The OpenGL entry points: libepoxy on the desktop; in the browser, WebGL 2 through the
// OpenGL ES 3.0 header emscripten ships.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

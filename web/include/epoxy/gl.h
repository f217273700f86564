// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions
// Emscripten links directly, so no loader is needed. The renderer takes its ES path there.
#pragma once

#include <GLES3/gl3.h>

// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions
// Emscripten links directly, so no loader is needed. The renderer takes its ES path there.
#pragma once

#include <GLES3/gl3.h>

// Desktop OpenGL only, which the renderer uses only when its context is not OpenGL ES (it
// checks at run time): declared here so the same code compiles, never called on the web.
#ifndef GL_SAMPLES_PASSED
#define GL_SAMPLES_PASSED 0x8914
#endif
inline void glGetQueryObjectui64v(GLuint /*query*/, GLenum /*name*/, GLuint64* value) {
  *value = 0;
}

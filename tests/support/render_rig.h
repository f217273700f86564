// An offscreen OpenGL window shared by the rendering tests of a test program (SDL's offscreen
// video driver: no display needed), and helpers to run a scene frame by frame through it.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "support/gl_required.h"

namespace render_test {

// The process's offscreen window and renderer; nullptr (and `why`) when none can be made.
engine::GameWindow* Window(std::string* why = nullptr);
engine::Renderer* SharedRenderer();

// Renders the engine's scene at `size` as one frame of 1/60 s and reads the screen back.
// With `interface`, its layers are laid out and drawn over the scene.
engine::CapturedImage RenderFrame(engine::Engine& engine, glm::ivec2 size,
                                  engine::InterfaceStack* interface = nullptr);

// Where tests leave pictures to look at: $SCARNFOLD_SHOTS_DIR, or nothing when unset.
void KeepPicture(const engine::CapturedImage& image, const std::string& name);

// The pixel at (x, y), y from the top.
glm::ivec4 PixelAt(const engine::CapturedImage& image, int x, int y);

}  // namespace render_test

// Skips the test when this machine cannot give an offscreen GL context; fails it where one
// must exist (support/gl_required.h).
#define REQUIRE_GL()                                                                    \
  do {                                                                                  \
    std::string why_no_gl;                                                              \
    if (render_test::Window(&why_no_gl) == nullptr) SKIP_OR_FAIL_WITHOUT_GL(why_no_gl); \
  } while (0)

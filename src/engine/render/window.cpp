#include "engine/render/window.h"

#include "engine/core/identity.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {

bool StartVideo(bool offscreen, std::string* error) {
  if (offscreen) {
    // A running video system keeps its driver, so an offscreen request fails if another driver is
    // already active.
    const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (current != nullptr && std::strcmp(current, "offscreen") != 0) {
      *error = std::string("the video system already runs the ") + current + " driver";
      return false;
    }
    // The driver is chosen when SDL starts its video: it must be set before.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  // SDL counts these starts, so several windows can share the video system; each success needs one
  // matching SDL_QuitSubSystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  return true;
}

// True when a window of `size` at `position` would show at least a corner's worth of itself
// on one of the displays.
bool OnSomeDisplay(const std::optional<glm::ivec2>& position, glm::ivec2 size) {
  if (!position) return false;
  const int displays = SDL_GetNumVideoDisplays();
  for (int d = 0; d < displays; ++d) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(d, &bounds) != 0) continue;
    const SDL_Rect window{position->x, position->y, size.x, size.y};
    SDL_Rect seen;
    // Each display is tested alone. On a display 1920 wide starting at 0, a 1280 x 720 window at x
    // = 1850 shows only 70 pixels across and is refused; at x = 1800 it shows 120 and passes if 60
    // rows are visible too.
    if (SDL_IntersectRect(&bounds, &window, &seen) == SDL_TRUE && seen.w >= 100 && seen.h >= 60) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (!StartVideo(settings.offscreen, error)) return nullptr;

  std::unique_ptr<GameWindow> w(new GameWindow());
  w->offscreen_ = settings.offscreen;
  const glm::ivec2 size = glm::max(settings.size, glm::ivec2(16));
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  // Desktop OpenGL 3.3 core first, OpenGL ES 3.0 second (phones, some embedded drivers).
  struct Attempt {
    int profile, major, minor;
    bool es;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                              {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
  std::string reasons;
  for (const Attempt& a : attempts) {
    if (settings.gles_only && !a.es) continue;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    const glm::ivec2 at = OnSomeDisplay(settings.position, size)
                              ? *settings.position
                              : glm::ivec2(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    const std::string& title = settings.title.empty() ? CurrentIdentity().name : settings.title;
    w->window_ = SDL_CreateWindow(title.c_str(), at.x, at.y, size.x, size.y, flags);
    if (w->window_ == nullptr) {
      reasons += std::string(" window: ") + SDL_GetError() + ";";
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ != nullptr) {
      w->gles_ = a.es;
      break;
    }
    reasons += std::string(a.es ? " OpenGL ES 3.0: " : " OpenGL 3.3: ") + SDL_GetError() + ";";
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    // The failed window's events (its focus loss among them) must not reach the next one: a
    // game that pauses when it loses the focus would start paused.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_WINDOWEVENT, SDL_SYSWMEVENT);
  }
  if (w->context_ == nullptr) {
    *error = "cannot create an OpenGL 3.3 or OpenGL ES 3.0 context:" + reasons;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    w->window_ = nullptr;
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (!settings.offscreen) {
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  if (settings.fullscreen) w->SetFullscreen(true);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->gl_description_ = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
  if (!w->gles_ && version != nullptr && std::strstr(version, "OpenGL ES") != nullptr)
    w->gles_ = true;
  return w;
}

GameWindow::~GameWindow() {
  // The context goes before the window it was made for.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

glm::ivec2 GameWindow::drawable_size() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least one pixel each way, so a caller can divide by the size.
  return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 GameWindow::place() const {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  // No frame (no window manager, or it has not framed the window yet): the drawing area's.
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return position();
  return position() - glm::ivec2(left, top);
}

glm::ivec2 GameWindow::position() const {
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return {x, y};
}

glm::ivec2 GameWindow::window_size() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

void GameWindow::Resize(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(16));
  if (size == drawable_size()) return;
  if (!offscreen_) {
    SDL_SetWindowSize(window_, size.x, size.y);
    return;
  }
  // An offscreen window's surface keeps the size it was made with: make a new window of the
  // new size and move the context over to it (same pixel format, so the context fits).
  SDL_Window* resized = SDL_CreateWindow(
      SDL_GetWindowTitle(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
      SDL_GetWindowFlags(window_) & (SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                                     SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  // On failure the old window and its size stay in use.
  if (resized == nullptr) return;
  // The context moves to the new window before the old one is destroyed; if the move fails, it is
  // made current on the old window again.
  if (SDL_GL_MakeCurrent(resized, context_) != 0) {
    SDL_DestroyWindow(resized);
    SDL_GL_MakeCurrent(window_, context_);
    return;
  }
  SDL_DestroyWindow(window_);
  window_ = resized;
}

void GameWindow::SetFullscreen(bool fullscreen) {
  if (offscreen_) return;
  // The flag changes only when SDL succeeds, so ToggleFullscreen flips the state really reached.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullscreen_ = fullscreen;
  }
}

void GameWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

void GameWindow::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace engine

// The game's window: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0 where
// that is all there is), resizable, with vsync and a desktop fullscreen toggle. Offscreen, the
// same context comes from SDL's offscreen video driver (EGL, no display needed), so the same
// frames render with no window at all.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title;           // empty: the game's name (CurrentIdentity)
  glm::ivec2 size{1280, 720};  // window size (offscreen: the drawable size)
  bool offscreen = false;      // SDL_VIDEODRIVER=offscreen, set before SDL starts its video
  bool vsync = true;           // ignored offscreen (frames run as fast as they render)
  bool gles_only = false;      // skip desktop OpenGL: an OpenGL ES 3.0 context or nothing
  // Where the window's top left corner goes on the desktop; none: centred. A place off every
  // display (a monitor since unplugged) is not used.
  std::optional<glm::ivec2> position;
  bool fullscreen = false;  // desktop fullscreen from the start (ignored offscreen)
};

class GameWindow {
 public:
  // Opens the window and makes its context current. On failure returns nullptr and says why.
  static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  bool offscreen() const { return offscreen_; }
  // Pixels of the framebuffer (may differ from the window size on high-density screens).
  glm::ivec2 drawable_size() const;
  // The window's size in the units of SDL's mouse events.
  glm::ivec2 window_size() const;
  // A new window size (offscreen: the surface is remade at that size, keeping the context).
  void Resize(glm::ivec2 size);
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  // The window's top left corner on the desktop (its drawing area's).
  glm::ivec2 position() const;
  // Where the window stands in the terms `WindowSettings::position` asks for it: the corner of
  // its frame, title bar and borders included, as a window manager places a new window. Stored
  // and given back at the next start, the window opens where it was (its drawing area's
  // corner would put it one title bar lower each time).
  glm::ivec2 place() const;
  void Swap();
  // Makes this window's context the current one (after another window's was).
  void MakeCurrent();
  // "OpenGL 4.5 (Core Profile) Mesa ..." etc.
  const std::string& gl_description() const { return gl_description_; }
  bool gles() const { return gles_; }

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool gles_ = false;
  std::string gl_description_;
};

}  // namespace engine

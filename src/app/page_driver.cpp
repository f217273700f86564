#include "app/page_driver.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "app/script.h"
#include "app/windowed_game.h"
#include "engine/core/scene.h"
#include "engine/platform/browser.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/joystick.h"
#include "game/screens/scene_names.h"

namespace app {

namespace {

// Everything the page's frames use; it lives as long as the page.
struct PageGame {
  explicit PageGame(Options options)
      : runtime(std::move(options)), game(runtime), script(runtime, {}, [] { return false; }) {}
  GameRuntime runtime;
  WindowedGame game;
  ScriptRunner script;
  int lines = 0;  // script lines received
};

PageGame* g_page = nullptr;

void EndPage() {
  emscripten_cancel_main_loop();
  EM_ASM({
    if (Module['onGameEnded']) Module['onGameEnded']();
  });
}

// One animation frame: the script's next step (a command waiting for frames lets this frame
// run), then the frame itself.
void PageFrame() {
  PageGame& page = *g_page;
  std::string error;
  const ScriptRunner::Outcome o = page.script.Step(&error);
  if (o == ScriptRunner::Outcome::kError) {
    // In the trace already; the rest of what was sent is dropped, the game goes on.
    std::fprintf(stderr, "scarnfold: %s\n", error.c_str());
    page.script.Clear();
  }
  if (o == ScriptRunner::Outcome::kEnded || !page.game.RunFrame()) EndPage();
}

}  // namespace

bool InPage() {
  // The JavaScript is kept as written.
  // clang-format off
  return EM_ASM_INT({
    return typeof window != 'undefined' && typeof document != 'undefined';
  }) != 0;
  // clang-format on
}

int RunInPage(Options options) {
  g_page = new PageGame(std::move(options));
  GameRuntime& runtime = g_page->runtime;
  if (auto problem = runtime.Start(true)) {
    std::fprintf(stderr, "scarnfold: %s\n", problem->c_str());
    return 2;
  }
  engine::UseBrowserPlatform(runtime.platform());
  // Every write of the store goes on to IndexedDB at once, not on a timer: a reload or a
  // closed tab keeps whatever the game had saved.
  runtime.prefs().set_after_commit([] {
    EM_ASM({
      if (Module['syncStore']) Module['syncStore']();
    });
  });
  if (auto problem = g_page->game.Open()) {
    std::fprintf(stderr, "scarnfold: %s\n", problem->c_str());
    return 1;
  }
  emscripten_set_main_loop(PageFrame, 0, false);
  EM_ASM({
    if (Module['onGameStarted']) Module['onGameStarted']();
  });
  return 0;
}

}  // namespace app

// The page's script interface: one script line, run from the next frame on. Returns 0, or 2
// for a line that does not parse (the trace has the error).
extern "C" EMSCRIPTEN_KEEPALIVE int scarnfold_send(const char* line) {
  if (app::g_page == nullptr) return 2;
  app::PageGame& page = *app::g_page;
  std::string error;
  auto commands = app::ParseScript(line, &error, ++page.lines);
  if (!commands) {
    page.runtime.engine().trace().Event("error", "text", error);
    std::fprintf(stderr, "scarnfold: %s\n", error.c_str());
    return 2;
  }
  page.script.Append(std::move(*commands));
  return 0;
}

// Where on the page a person would press a control, for a test that presses it with a real
// touch: "click HANDLER [INT]", "down HANDLER" or "stick" (the joystick's centre). Returns
// "X Y" in CSS pixels of the canvas, or "" when no such control can be pressed now.
extern "C" EMSCRIPTEN_KEEPALIVE const char* scarnfold_where(const char* what) {
  static std::string answer;
  answer.clear();
  if (app::g_page == nullptr) return answer.c_str();
  app::PageGame& page = *app::g_page;
  engine::Scene* scene = page.runtime.engine().scene();
  if (scene == nullptr) return answer.c_str();
  std::string error;
  auto parsed = app::ParseScript(what, &error);
  const bool stick = std::string(what) == "stick";
  if (!stick && (!parsed || parsed->size() != 1)) return answer.c_str();
  page.runtime.LayOutInterface();
  const engine::InterfaceStack& interface = page.runtime.interface();
  const engine::UiElement* control = nullptr;
  if (stick) {
    control = engine::FindActiveJoystick(*scene);
  } else {
    const app::ScriptCommand& c = parsed->front();
    if (c.verb == "click" && !c.args.empty()) {
      std::optional<int> arg;
      if (c.args.size() == 2) arg = std::atoi(c.args[1].c_str());
      for (engine::Button* button : scene->FindAll<engine::Button>()) {
        if (button->CanClick() && button->operation.Matches(c.args[0], arg) &&
            interface.PressPoint(*button)) {
          control = button;
          break;
        }
      }
    } else if (c.verb == "down" && !c.args.empty()) {
      control = engine::FindHoldButtonByPress(*scene, c.args[0]);
    }
  }
  if (control == nullptr) return answer.c_str();
  const std::optional<glm::vec2> at = interface.PressPoint(*control);
  if (!at) return answer.c_str();
  // The interface is laid out in the canvas's pixels, y up; the page speaks CSS pixels, y down.
  const glm::vec2 css = glm::vec2(page.game.window().window_size());
  const glm::vec2 pixels = glm::vec2(page.game.window().drawable_size());
  const glm::vec2 p = *at * css / pixels;
  answer = std::to_string(p.x) + " " + std::to_string(css.y - p.y);
  return answer.c_str();
}

// 1 while a level is up (the page then keeps its own buttons off the hunt's screen), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int scarnfold_in_level() {
  if (app::g_page == nullptr) return 0;
  const engine::Scene* scene = app::g_page->runtime.engine().scene();
  return scene != nullptr && scene->name() == game::kLevelScene ? 1 : 0;
}

// The notice drawn over the scene now (a share's answer), or "" when none is up.
extern "C" EMSCRIPTEN_KEEPALIVE const char* scarnfold_notice() {
  static std::string answer;
  answer = app::g_page == nullptr ? std::string() : app::g_page->runtime.platform().notice();
  return answer.c_str();
}

#else

namespace app {

bool InPage() {
  return false;
}

int RunInPage(Options /*options*/) {
  return 1;
}

}  // namespace app

#endif

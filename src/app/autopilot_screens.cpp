// The built-in player's way through the screens, when no script leads it: from whichever
// screen it starts on to the level selection's highest open level, and after each level on to
// the next (a loss is played again). It presses what a person would, a moment after it shows.
#include <algorithm>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/screens/level_selection.h"

namespace app {

namespace {

bool Shown(const engine::Ref<engine::SceneObject>& panel) {
  return panel && panel->active_in_hierarchy();
}

}  // namespace

bool Autopilot::Press(engine::Engine& engine, const std::string& op, std::optional<int> argument) {
  engine::Scene* scene = engine.scene();
  engine::Button* button =
      scene != nullptr ? engine::FindClickableButton(*scene, op, argument) : nullptr;
  if (button == nullptr || !Ready(engine)) return false;
  return button->Click();
}

void Autopilot::Navigate(engine::Engine& engine) {
  const std::string& name = engine.scene()->name();
  if (name == "Mainmenu") {
    Note(engine, "menu", 2.5);  // once its buttons are up
    if (Press(engine, "Play")) Say(engine, "menu: Play");
  } else if (name == "InAppurchase") {
    Note(engine, "shop", 0.5);
    if (Press(engine, "Play")) Say(engine, "shop: Play with the character on show");
  } else if (name == "LevelSelection") {
    Note(engine, "levels", 0.5);
    // The highest level open: the one the last win unlocked.
    const int level = std::clamp(game::LevelSelection::levelcount, 0, game::kLevelCount - 1);
    if (Press(engine, "PlayLevel", level))
      Say(engine, "level selection: level " + std::to_string(level));
  }
  // The splash and the loading screen move on by themselves.
}

void Autopilot::LeaveLevel(engine::Engine& engine) {
  game::GameManager* manager = level_->manager.get();
  if (manager == nullptr) return;
  if (Shown(manager->Success)) {
    if (manager->level_no >= game::kLevelCount - 1) {
      if (!Ready(engine)) return;
      run_over_ = true;
      Say(engine, "the last level is won: the run is over");
      return;
    }
    if (Press(engine, "Nextlevel")) Say(engine, "success panel: Next");
  } else if (Shown(manager->Skip)) {
    if (Press(engine, "No_Skip")) Say(engine, "skip offer: No");
  } else if (Shown(manager->Video)) {
    if (Press(engine, "VideoNotWatched")) Say(engine, "video offer: No");
  } else if (Shown(manager->VideoNot)) {
    if (Press(engine, "No_Rate")) Say(engine, "no video: Close");
  } else if (Shown(manager->Fail)) {
    if (Press(engine, "Restart")) Say(engine, "fail panel: Restart");
  }
}

}  // namespace app

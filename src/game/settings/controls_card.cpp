#include "game/settings/controls_card.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/settings/game_settings.h"

namespace game {

std::string ControlsCardText(const KeyBindings& keys, bool touch) {
  if (touch) {
    return "Move: the joystick, bottom left (right when left-handed)\n"
           "Attack, walk, creep, eat: hold their buttons\n"
           "Pause and camera: the buttons at the top right";
  }
  // Two lines, so no entry is broken across lines on a narrow screen.
  std::string card;
  int entries = 0;
  auto entry = [&](const std::string& label, const std::string& key) {
    // The break comes before the fifth entry: Move, Attack, Walk and Creep share the first line,
    // and Eat, Pause and Camera the second.
    if (entries == 4)
      card += "\n";
    else if (entries > 0)
      card += "   ";
    card += label + " " + key;
    ++entries;
  };
  entry("Move", KeyCaption(keys.key(PlayerAction::kMoveForward)) +
                    KeyCaption(keys.key(PlayerAction::kMoveLeft)) +
                    KeyCaption(keys.key(PlayerAction::kMoveBack)) +
                    KeyCaption(keys.key(PlayerAction::kMoveRight)));
  for (PlayerAction a : {PlayerAction::kAttack, PlayerAction::kWalk, PlayerAction::kCreep,
                         PlayerAction::kEat, PlayerAction::kPause, PlayerAction::kCamera}) {
    entry(std::string(Action(a).label), KeyCaption(keys.key(a)));
  }
  return card;
}

void FirstControlsCard::OnFrame() {
  if (done_ || !Card || !Instruction) return;
  engine::PreferenceStore* prefs = engine().services().prefs;
  if (!shown_) {
    if (!Instruction->active_in_hierarchy()) return;
    const GameSettings settings = GameSettings::Current(engine());
    if (settings.controls_seen) {
      done_ = true;
      return;
    }
    shown_ = true;
    const engine::Input* input = engine().services().input;
    if (CardText) {
      CardText->text = ControlsCardText(settings.keys, input != nullptr && input->touch_device());
    }
    Card->SetActive(true);
    return;
  }
  if (Instruction->active_in_hierarchy()) {
    // A touch screen may make itself known only with its first touch: the card then speaks
    // of the touch controls, not of keys the player has not got.
    const engine::Input* input = engine().services().input;
    if (CardText && input != nullptr) {
      CardText->text =
          ControlsCardText(GameSettings::Current(engine()).keys, input->touch_device());
    }
    return;
  }
  // The player has read the mission (and the card): not again.
  Card->SetActive(false);
  if (prefs != nullptr) prefs->SetInt(kControlsSeenKey, 1);
  done_ = true;
}

}  // namespace game

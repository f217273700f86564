/*
 * Connects buttons to PlayerButton by looking up each operation's name in a fixed table and
 * storing a callable that holds a Ref to the target and the matching member function. A scene
 * builder starts this through BindActionButtons; the eating choice is separate and only writes a
 * preference.
 */
#include "game/player/player_actions.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/player/player_button.h"

namespace game {

namespace {

struct NamedHandler {
  std::string_view name;
  void (PlayerButton::*handler)();
};

// Names must match exactly. Keep the array size equal to the rows: a spare row would have an empty
// name and a null handler, which an operation without a name would match.
constexpr std::array<NamedHandler, 11> kHandlers{{
    {"Start_Attack", &PlayerButton::Start_Attack},
    {"Stop_Attack", &PlayerButton::Stop_Attack},
    {"Start_SwimWalk", &PlayerButton::Start_SwimWalk},
    {"Stop_SwimWalk", &PlayerButton::Stop_SwimWalk},
    {"Start_Creeping", &PlayerButton::Start_Creeping},
    {"Stop_Creeping", &PlayerButton::Stop_Creeping},
    {"Start_Walk", &PlayerButton::Start_Walk},
    {"Stop_Walk", &PlayerButton::Stop_Walk},
    {"Start_Eating", &PlayerButton::Start_Eating},
    {"Stop_Eating", &PlayerButton::Stop_Eating},
    {"Eating", &PlayerButton::Eating},
}};

bool Bind(engine::Operation& operation, PlayerButton& button) {
  std::function<void()> action = ActionButtonHandler(operation.name, button);
  // Returning before the assignment keeps whatever action an unknown name already had.
  if (!action) return false;
  operation.action = std::move(action);
  return true;
}

}  // namespace

std::function<void()> ActionButtonHandler(std::string_view op, PlayerButton& button) {
  for (const NamedHandler& h : kHandlers) {
    if (h.name == op) {
      // The button outlives no scene it is in; a Ref keeps a late click harmless anyway.
      engine::Ref<PlayerButton> target(&button);
      auto handler = h.handler;
      return [target, handler] {
        if (PlayerButton* b = target.get()) (b->*handler)();
      };
    }
  }
  return {};
}

int BindActionButtons(const engine::Scene& scene, PlayerButton& button) {
  int bound = 0;
  // A hold button can add 2 to the result, since press and release are bound separately.
  for (engine::HoldButton* hold : scene.FindAll<engine::HoldButton>(true)) {
    bound += Bind(hold->press, button) ? 1 : 0;
    bound += Bind(hold->release, button) ? 1 : 0;
  }
  for (engine::Button* push : scene.FindAll<engine::Button>(true)) {
    bound += Bind(push->operation, button) ? 1 : 0;
  }
  return bound;
}

void EatingChoice::OnStarted() {
  // Every choice object writes the same key, so the last to start decides the stored value.
  engine().prefs().SetInt(kEatingKey, getcharacter);
}

}  // namespace game

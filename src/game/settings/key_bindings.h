// The keys and gamepad buttons the player has given each action (defaults from the action
// table), kept in the preference store under "settings.key.<id>" and "settings.pad.<id>" as an
// index into the bindable keys. A stored value that is not a bindable key, or that repeats a
// key an earlier action already has, reads as the action's default.
#pragma once

#include <array>
#include <map>
#include <string>

#include "game/settings/action_table.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace game {

class KeyBindings {
 public:
  // Every action on its default key and button.
  KeyBindings();
  static KeyBindings Load(const engine::PreferenceStore& prefs);
  // The bindings of the running game: from its store, or the defaults when it has none.
  static KeyBindings Current(engine::Engine& engine);
  void Save(engine::PreferenceStore& prefs) const;

  const std::string& key(PlayerAction a) const { return keys_[static_cast<size_t>(a)]; }
  // Empty for the move actions (the left stick).
  const std::string& pad(PlayerAction a) const { return pads_[static_cast<size_t>(a)]; }

  // Gives `action` the key (or gamepad button, by its name) `key`. The action that had it
  // takes the action's old key in exchange, so no key is ever lost. False, and nothing
  // changes, for a reserved or unbindable key, or a gamepad button for a move action.
  bool Assign(PlayerAction action, const std::string& key);

  // What the input translates: every bound key to its action's default key, and every default
  // key that no action now has to "" (it then does nothing).
  std::map<std::string, std::string> KeyMap() const;

  bool operator==(const KeyBindings&) const = default;

  static std::string StoreKey(PlayerAction a) {
    return "settings.key." + std::string(Action(a).id);
  }
  static std::string StorePadKey(PlayerAction a) {
    return "settings.pad." + std::string(Action(a).id);
  }

 private:
  std::array<std::string, kPlayerActionCount> keys_;
  std::array<std::string, kPlayerActionCount> pads_;
};

}  // namespace game

// The action table and the player's key bindings: the defaults, taking a new key (a key in use
// is swapped, never lost), the keys that can never be taken, storing and reading back, damaged
// stored values, and the translation the input applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "game/settings/action_table.h"
#include "game/settings/controls_card.h"
#include "game/settings/key_bindings.h"

namespace {

using game::KeyBindings;
using game::PlayerAction;

// Position of a key in BindableKeys, or the list's size when it is not there, which is why the
// table test checks for a result below the size. The damaged-value cases plant these positions as
// stored bindings.
int KeyIndex(const std::string& key) {
  auto keys = game::BindableKeys();
  return static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

TEST(ActionTable, DefaultsAreDistinctBindableAndNotReserved) {
  std::set<std::string> keys;
  std::set<std::string> pads;
  for (const game::ActionEntry& a : game::PlayerActions()) {
    // insert reports false in second when the key is already present, which catches two actions
    // with the same default.
    EXPECT_TRUE(keys.insert(std::string(a.key)).second) << a.key;
    EXPECT_FALSE(game::IsReservedKey(a.key)) << a.key;
    EXPECT_LT(KeyIndex(std::string(a.key)), static_cast<int>(game::BindableKeys().size()));
    // An action may have no pad button; skipping the empty names keeps them from counting as
    // duplicates.
    if (!a.pad.empty()) {
      EXPECT_TRUE(pads.insert(std::string(a.pad)).second) << a.pad;
    }
    // Compares addresses: Action must return the table's own entry for that action, not one that
    // merely looks equal.
    EXPECT_EQ(&game::Action(a.action), &a);
  }
  // The keys the README and the on-screen labels promise.
  const KeyBindings defaults;
  EXPECT_EQ(defaults.key(PlayerAction::kAttack), "J");
  EXPECT_EQ(defaults.key(PlayerAction::kCreep), "C");
  EXPECT_EQ(defaults.key(PlayerAction::kEat), "L");
  EXPECT_EQ(defaults.key(PlayerAction::kBack), "Escape");
  EXPECT_EQ(game::ActionForOperation("Start_SwimWalk")->action, PlayerAction::kWalk);
  EXPECT_EQ(game::ActionForOperation("Eating")->action, PlayerAction::kEat);
  EXPECT_EQ(game::ActionForOperation("PauseManu")->action, PlayerAction::kPause);
  // An operation that belongs to no player action gives null, so callers have to check before
  // using the result.
  EXPECT_EQ(game::ActionForOperation("Home"), nullptr);
}

TEST(KeyBindings, AKeyInUseIsSwappedNeverLost) {
  KeyBindings b;
  // Attack starts on J and creep on C. Giving C to attack hands J to creep, so neither action ends
  // up without a key.
  ASSERT_TRUE(b.Assign(PlayerAction::kAttack, "C"));
  EXPECT_EQ(b.key(PlayerAction::kAttack), "C");
  EXPECT_EQ(b.key(PlayerAction::kCreep), "J");
  // Pad buttons swap among themselves in the same way: attack held GamepadX and receives pause's
  // old GamepadStart. The keyboard keys are not involved.
  ASSERT_TRUE(b.Assign(PlayerAction::kPause, "GamepadX"));
  EXPECT_EQ(b.pad(PlayerAction::kPause), "GamepadX");
  EXPECT_EQ(b.pad(PlayerAction::kAttack), "GamepadStart");
  // A free key just moves.
  ASSERT_TRUE(b.Assign(PlayerAction::kBack, "Q"));
  EXPECT_EQ(b.key(PlayerAction::kBack), "Q");
  // A set drops repeats, so its size equals the action count only if no two actions share a key.
  std::set<std::string> all;
  for (const game::ActionEntry& a : game::PlayerActions()) all.insert(b.key(a.action));
  EXPECT_EQ(all.size(), game::kPlayerActionCount);
}

TEST(KeyBindings, RefusesReservedUnknownAndMisplacedKeys) {
  KeyBindings b;
  for (const char* key :
       {"Up", "Return", "Space", "F11", "GamepadA", "GamepadUp", "Nonsense", ""}) {
    EXPECT_FALSE(b.Assign(PlayerAction::kAttack, key)) << key;
  }
  // GamepadY is a button that other actions can take, so this refusal depends on the action and
  // not on the key.
  EXPECT_FALSE(b.Assign(PlayerAction::kMoveForward, "GamepadY"));  // moving is the stick's
  // A refused Assign changes nothing, even after the whole run of attempts.
  EXPECT_EQ(b, KeyBindings());
}

TEST(KeyBindings, StoredUnderSettingsKeysAndReadBack) {
  auto prefs = engine::PreferenceStore::OpenInMemory();
  KeyBindings b;
  // One keyboard key and one pad button, so both kinds of binding have to survive the store.
  b.Assign(PlayerAction::kEat, "U");
  b.Assign(PlayerAction::kWalk, "GamepadB");
  b.Save(*prefs);
  for (const auto& [key, value] : prefs->All()) EXPECT_TRUE(key.starts_with("settings.")) << key;
  EXPECT_EQ(KeyBindings::Load(*prefs), b);
}

TEST(KeyBindings, DamagedStoredValuesReadAsDefaults) {
  struct Case {
    const char* what;
    int attack;
    int creep;
  };
  // In the first two rows creep has its own default and attack alone is bad. In the last two the
  // actions collide: on Q neither keeps it, and on C creep stays while attack returns to J.
  const Case cases[] = {
      {"negative", -3, KeyIndex("C")},
      {"past the end", 100000, KeyIndex("C")},
      {"two actions on one key", KeyIndex("Q"), KeyIndex("Q")},
      {"one action on another's default", KeyIndex("C"), KeyIndex("C")},
  };
  for (const Case& c : cases) {
    auto prefs = engine::PreferenceStore::OpenInMemory();
    prefs->SetInt(KeyBindings::StoreKey(PlayerAction::kAttack), c.attack);
    prefs->SetInt(KeyBindings::StoreKey(PlayerAction::kCreep), c.creep);
    const KeyBindings b = KeyBindings::Load(*prefs);
    EXPECT_EQ(b.key(PlayerAction::kAttack), "J") << c.what;
    EXPECT_EQ(b.key(PlayerAction::kCreep), "C") << c.what;
  }
}

// The game keeps reading default names, and the key map turns the key actually pressed into the
// default name of the action now bound to it.
TEST(KeyBindings, InputTranslatesRemappedKeysToTheNamesTheGameReads) {
  KeyBindings b;
  b.Assign(PlayerAction::kBack, "Q");           // a free key
  b.Assign(PlayerAction::kAttack, "GamepadY");  // swapped with eat
  engine::Input input;
  input.set_key_map(b.KeyMap());
  EXPECT_EQ(input.Logical("Q"), "Escape");
  EXPECT_EQ(input.Logical("Escape"), "");  // moved away: does nothing
  // Attack now sits on GamepadY, so that button reports attack's default GamepadX; eat got
  // GamepadX in the swap and reports GamepadY.
  EXPECT_EQ(input.Logical("GamepadY"), "GamepadX");
  EXPECT_EQ(input.Logical("GamepadX"), "GamepadY");
  // Moving attack's pad button left its keyboard key alone.
  EXPECT_EQ(input.Logical("J"), "J");
  EXPECT_EQ(input.Logical("Up"), "Up");  // not in the table: itself
}

}  // namespace

namespace {

TEST(ControlsCardText, NamesTheCurrentKeysOrTheTouchControls) {
  game::KeyBindings keys;
  // Shows that the card follows the current bindings: the default for Escape is back, yet the card
  // must list it under Pause, shortened to Esc.
  keys.Assign(game::PlayerAction::kPause, "Escape");  // swapped with back
  const std::string card = game::ControlsCardText(keys, false);
  for (const char* part : {"Move WASD", "Attack J", "Creep C", "Eat L", "Pause Esc", "Camera V"}) {
    EXPECT_NE(card.find(part), std::string::npos) << part << " in " << card;
  }
  const std::string touch = game::ControlsCardText(keys, true);
  EXPECT_NE(touch.find("joystick"), std::string::npos) << touch;
  // The same bindings with touch on: the text must not name the Escape key at all.
  EXPECT_EQ(touch.find("Esc"), std::string::npos) << touch;
}

}  // namespace

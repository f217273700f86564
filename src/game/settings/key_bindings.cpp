/*
 * Holds one key name and one gamepad button name per action, in two arrays indexed by
 * PlayerAction. The store keeps them as indices into the bindable lists, so reordering those lists
 * would change what existing stores mean. Load removes duplicates and Assign swaps instead of
 * copying, which keeps two actions off the same key. KeyMap then turns the result into the
 * translation table for the input.
 */
#include "game/settings/key_bindings.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"

namespace game {

namespace {

int IndexOf(std::span<const std::string_view> list, const std::string& key) {
  auto it = std::find(list.begin(), list.end(), key);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The stored index read back as a key name; "" when absent or out of range.
std::string Stored(const engine::PreferenceStore& prefs, const std::string& store_key,
                   std::span<const std::string_view> list) {
  if (!prefs.HasKey(store_key)) return "";
  const int index = prefs.GetInt(store_key, -1);
  if (index < 0 || index >= static_cast<int>(list.size())) return "";
  return std::string(list[static_cast<size_t>(index)]);
}

}  // namespace

KeyBindings::KeyBindings() {
  for (const ActionEntry& a : PlayerActions()) {
    keys_[static_cast<size_t>(a.action)] = std::string(a.key);
    pads_[static_cast<size_t>(a.action)] = std::string(a.pad);
  }
}

KeyBindings KeyBindings::Load(const engine::PreferenceStore& prefs) {
  KeyBindings b;
  const KeyBindings defaults;
  // Runs once for keys and once for buttons; each list is checked for clashes only against itself.
  auto load = [&](auto& list, const auto& fallback, auto store_key,
                  std::span<const std::string_view> bindable) {
    for (const ActionEntry& a : PlayerActions()) {
      const size_t i = static_cast<size_t>(a.action);
      if (fallback[i].empty()) continue;  // the move actions have no gamepad button
      const std::string stored = Stored(prefs, store_key(a.action), bindable);
      if (!stored.empty()) list[i] = stored;
    }
    // A damaged store can give two actions one key: those go back to their defaults, and if
    // that still leaves two on one key, every action does.
    for (int pass = 0; pass < 2; ++pass) {
      bool clash = false;
      for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = 0; j < list.size(); ++j) {
          // Empty names are skipped because the move actions all have an empty button, which would
          // otherwise count as a clash.
          if (i == j || list[i].empty() || list[i] != list[j]) continue;
          clash = true;
          list[i] = fallback[i];
          list[j] = fallback[j];
        }
      }
      // Leaves the lambda, not Load. If two actions with defaults J and K are both stored as L,
      // the first pass restores J and K, and the second normally finds no clash and returns here.
      if (!clash) return;
    }
    list = fallback;
  };
  load(b.keys_, defaults.keys_, &KeyBindings::StoreKey, BindableKeys());
  load(b.pads_, defaults.pads_, &KeyBindings::StorePadKey, BindablePadButtons());
  return b;
}

KeyBindings KeyBindings::Current(engine::Engine& engine) {
  const engine::PreferenceStore* prefs = engine.services().prefs;
  return prefs != nullptr ? Load(*prefs) : KeyBindings();
}

void KeyBindings::Save(engine::PreferenceStore& prefs) const {
  for (const ActionEntry& a : PlayerActions()) {
    const size_t i = static_cast<size_t>(a.action);
    const int key = IndexOf(BindableKeys(), keys_[i]);
    // A name that is not bindable has index -1, the same as the fallback for a missing key, so
    // HasKey is needed to tell the two apart.
    if (prefs.GetInt(StoreKey(a.action), -1) != key || !prefs.HasKey(StoreKey(a.action))) {
      prefs.SetInt(StoreKey(a.action), key);
    }
    if (a.pad.empty()) continue;
    const int pad = IndexOf(BindablePadButtons(), pads_[i]);
    if (prefs.GetInt(StorePadKey(a.action), -1) != pad || !prefs.HasKey(StorePadKey(a.action))) {
      prefs.SetInt(StorePadKey(a.action), pad);
    }
  }
}

// Every refusal comes before the first write, so a false result leaves the bindings untouched.
bool KeyBindings::Assign(PlayerAction action, const std::string& key) {
  const size_t i = static_cast<size_t>(action);
  const bool pad = IsPadButton(key);
  if (IsReservedKey(key)) return false;
  if (pad ? IndexOf(BindablePadButtons(), key) < 0 : IndexOf(BindableKeys(), key) < 0) {
    return false;
  }
  auto& list = pad ? pads_ : keys_;
  if (pad && Action(action).pad.empty()) return false;
  for (size_t j = 0; j < list.size(); ++j) {
    // This must run before list[i] is overwritten, since the other action takes the old key. With
    // Attack on J and Walk on K, giving Attack K leaves Walk on J.
    if (j != i && list[j] == key) list[j] = list[i];  // the swap
  }
  list[i] = key;
  return true;
}

std::map<std::string, std::string> KeyBindings::KeyMap() const {
  std::map<std::string, std::string> map;
  for (const ActionEntry& a : PlayerActions()) {
    map.emplace(std::string(a.key), "");
    if (!a.pad.empty()) map.emplace(std::string(a.pad), "");
  }
  for (const ActionEntry& a : PlayerActions()) {
    const size_t i = static_cast<size_t>(a.action);
    // Replaces the "" of a default key that is in use again. If Attack moves from J to a free L, L
    // maps to J and J stays "".
    map[keys_[i]] = std::string(a.key);
    if (!a.pad.empty()) map[pads_[i]] = std::string(a.pad);
  }
  return map;
}

}  // namespace game

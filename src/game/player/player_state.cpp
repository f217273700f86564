/*
 * Reads and writes a level's kill record through the shared kKillRecord table, and reads the
 * character selection from the shop's static count. The caller passes in the PlayerButton that
 * holds the record, so nothing is stored here.
 */
#include "game/player/player_state.h"

#include "game/screens/in_app_purchase.h"

namespace game {

int KillRecordIndex(std::string_view tag) {
  for (int k = 0; k < kKillRecordSize; ++k) {
    if (kKillRecord[k].tag == tag) return k;
  }
  return -1;
}

bool IsTargetOpen(const PlayerButton& button, int k) {
  if (k < 0 || k >= kKillRecordSize) return false;
  const KillRecordEntry& entry = kKillRecord[k];
  // The entry's member pointer picks the field. A value that is neither start nor done, such as 2,
  // reads as not open here and as not down in AllTargetsDown.
  return button.*entry.field == entry.start;
}

void CloseTarget(PlayerButton& button, int k) {
  if (k < 0 || k >= kKillRecordSize) return;
  const KillRecordEntry& entry = kKillRecord[k];
  button.*entry.field = entry.done;
}

bool AllTargetsDown(const PlayerButton& button, int count) {
  // Clamping keeps the loop inside the table. A count of 0 or less skips the loop and yields true.
  if (count > kKillRecordSize) count = kKillRecordSize;
  for (int k = 0; k < count; ++k) {
    const KillRecordEntry& entry = kKillRecord[k];
    if (button.*entry.field != entry.done) return false;
  }
  return true;
}

int SelectedCharacterNumber() {
  return InAppurchase::count;
}

std::optional<size_t> SelectedCharacter(size_t characters) {
  const int c = SelectedCharacterNumber();
  // Valid indexes stop one below the size: with 3 characters, 2 is accepted and 3 gives an empty
  // result.
  if (c < 0 || static_cast<size_t>(c) >= characters) return std::nullopt;
  return static_cast<size_t>(c);
}

}  // namespace game

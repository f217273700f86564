/*
 * Mirrors the listed elements whenever the stored hand differs from left_, which records the side
 * they are on now.
 */
#include "game/settings/handed_layout.h"

#include "engine/core/engine.h"
#include "engine/core/trace.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_element.h"
#include "game/settings/game_settings.h"

namespace game {

namespace {

// Mirroring twice restores the layout. An element anchored at 1 with x -60 goes to anchor 0 with x
// 60.
void Mirror(engine::RectLayout& r) {
  const float min_x = r.anchor_min.x;
  r.anchor_min.x = 1.0f - r.anchor_max.x;
  r.anchor_max.x = 1.0f - min_x;
  r.pivot.x = 1.0f - r.pivot.x;
  r.position.x = -r.position.x;
}

}  // namespace

void HandedLayout::Follow() {
  const engine::PreferenceStore* prefs = engine().services().prefs;
  const bool left = prefs != nullptr && prefs->GetInt(kLeftHandedKey) == 1;
  // Without this test the controls would swap sides on every frame.
  if (left == left_) return;
  left_ = left;
  for (const auto& element : mirrored) {
    if (engine::UiElement* e = element.get()) {
      Mirror(e->rect);
      if (e->portrait_rect) Mirror(*e->portrait_rect);
    }
  }
  engine::Trace& trace = engine().trace();
  if (trace.enabled()) trace.Event("layout", "hand", left ? "left" : "right");
}

}  // namespace game

/*
 * Compares the life bar's fill with the previous frame's and drives the wash's alpha from any
 * drop.
 */
#include "game/player/hurt_flash.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/level/game_manager.h"

namespace game {

void HurtFlash::OnStarted() {
  game_ = scene().FindFirst<GameManager>();
  color = {0.8f, 0.05f, 0.02f, 0.0f};
}

void HurtFlash::OnFrame() {
  const GameManager* game = game_.get();
  const engine::Image* life = game != nullptr ? game->playerLife.get() : nullptr;
  if (life == nullptr) return;
  const float now = life->fill_amount();
  // The negative start value keeps the first reading from counting as a drop.
  if (last_life_ >= 0.0f && now < last_life_) color.w = strength;
  last_life_ = now;
  // From 0.4 at 1.6 per second, the flash lasts 0.25 s.
  color.w = std::max(0.0f, color.w - fade * engine().clock().delta());
}

}  // namespace game

/*
 * Turns the hunt into one number, tension_, and mixes two music layers from it. OnStarted starts
 * both layers; OnFrame then asks Chased for a target of 0 or 1, moves tension_ towards it and sets
 * gains that add up to one. Once a result canvas is set, the target is 0 and the duck follows the
 * time since then.
 */
#include "scenes/main_scene/level_music.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"

namespace scenes {

namespace {

constexpr const char* kPiece = "level_theme";

}  // namespace

void LevelMusic::OnStarted() {
  game_ = scene().FindFirst<game::GameManager>();
  if (engine().services().audio == nullptr) return;
  engine::Audio& audio = engine().audio();
  audio.PlayMusic(
      kPiece,
      [] {
        return std::vector{engine::music::LevelThemeCalm(), engine::music::LevelThemeTense()};
      },
      {1.0f, 0.0f});
  audio.SetMusicDuck(1.0f);
}

bool LevelMusic::Chased() {
  // The level's creatures are those active once its content is switched on.
  if (!searched_) {
    // Searched once, on the first call, so creatures that appear later are not watched.
    searched_ = true;
    for (game::HuntedCreature* c : scene().FindAll<game::HuntedCreature>()) creatures_.push_back(c);
  }
  for (const auto& ref : creatures_) {
    const game::HuntedCreature* c = ref.get();
    if (c == nullptr || c->enemyDeath) continue;
    for (const auto& target : c->Player1) {
      if (target != nullptr) return true;
    }
  }
  return false;
}

void LevelMusic::OnFrame() {
  if (engine().services().audio == nullptr || !game_) return;
  engine::Audio& audio = engine().audio();
  const float step = static_cast<float>(engine().clock().unscaled_delta()) / kFadeSeconds;
  const bool ended = game_->success_canvas || game_->fail_canvas;
  const float wanted = !ended && Chased() ? 1.0f : 0.0f;
  // The clamp stops an overshoot: a 0.03 s frame gives a step of 0.02, so 0.99 becomes 1.0, not
  // 1.01.
  tension_ =
      wanted > tension_ ? std::min(wanted, tension_ + step) : std::max(wanted, tension_ - step);
  audio.SetMusicLayerGain(0, 1.0f - tension_);
  audio.SetMusicLayerGain(1, tension_);
  if (!ended) return;
  const double now = engine().clock().unscaled_time();
  // A negative value means not ended yet, so only the first ended frame sets the time.
  if (ended_at_ < 0.0) ended_at_ = now;
  // The jingle starts as the level ends; the music waits under it and comes back up after.
  const double jingle = std::max(engine::synth::Win()->seconds(), engine::synth::Lose()->seconds());
  audio.SetMusicDuck(now - ended_at_ < jingle ? kDuckUnderJingle : kDuckAfterJingle);
}

}  // namespace scenes

/*
 * Finds its cues by comparing the state polled on each frame with the values kept from the frame
 * before, so a sound marks a change and does not repeat while a state lasts. OnStarted takes the
 * player's first value and starts the wind; OnFrame compares, plays and then stores.
 */
#include "scenes/main_scene/level_sounds.h"

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "game/player/player_button.h"

namespace scenes {

void LevelSounds::OnStarted() {
  game_ = scene().FindFirst<game::GameManager>();
  buttons_ = scene().FindFirst<game::PlayerButton>();
  // Without this baseline, a bar starting at 0.7 would count as a drop from 1.0.
  if (game_ && game_->playerLife) player_life_ = game_->playerLife->fill_amount();
  // Wind all along, quietly, from the controller's own source.
  if (auto* source = object().Get<engine::AudioSource>()) {
    source->clip = engine::synth::Wind();
    source->loop = true;
    source->volume = 0.25f;
    source->Play();
  }
}

void LevelSounds::OnFrame() {
  if (engine().services().audio == nullptr || !game_) return;
  engine::Audio& audio = engine().audio();
  // The level's creatures are those active once its content is switched on.
  if (!searched_) {
    searched_ = true;
    for (game::HuntedCreature* c : scene().FindAll<game::HuntedCreature>()) {
      const float life = c->life_image() ? c->life_image()->fill_amount() : 1.0f;
      // Starting as not chasing lets a living creature that already has a target roar on this same
      // frame.
      creatures_.push_back({c, life, false});
    }
  }
  for (Watched& w : creatures_) {
    game::HuntedCreature* c = w.creature.get();
    if (c == nullptr) continue;
    const glm::vec3 at = c->object().position();
    const float life = c->life_image() ? c->life_image()->fill_amount() : w.life;
    if (life < w.life) audio.PlayOnceAt(engine::synth::Bite(), at, 0.9f);
    // A blow from 0.2 to 0 plays both bite and roar; the old life must be above zero, so the fall
    // sounds once.
    if (life == 0.0f && w.life > 0.0f) audio.PlayOnceAt(engine::synth::Roar(0.8f), at, 1.0f);
    w.life = life;
    bool chasing = false;
    for (const auto& t : c->Player1) chasing = chasing || t != nullptr;
    if (chasing && !w.chasing && life > 0.0f) audio.PlayOnceAt(engine::synth::Roar(1.2f), at, 0.8f);
    w.chasing = chasing;
  }
  if (game_->playerLife) {
    const float life = game_->playerLife->fill_amount();
    if (life < player_life_) audio.PlayOnce(engine::synth::Hurt(), 0.8f);
    // Stored after a rise too: 0.5 to 0.7 is silent, but a later 0.6 is heard.
    player_life_ = life;
  }
  const bool attacking = buttons_ && buttons_->isAttack;
  if (attacking && !attacking_) audio.PlayOnce(engine::synth::Whoosh(), 0.6f);
  attacking_ = attacking;
  if (!ended_ && (game_->success_canvas || game_->fail_canvas)) {
    // Latched, so the jingle plays once; success wins if both canvases are set.
    ended_ = true;
    audio.PlayOnce(game_->success_canvas ? engine::synth::Win() : engine::synth::Lose(), 0.9f);
  }
}

}  // namespace scenes

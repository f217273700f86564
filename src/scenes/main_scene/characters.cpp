// The three shop characters: a raptor, a rex and a spinosaur, each a procedural model on a
// capsule movement controller driven by the joystick.
//
// A character's root is scaled to a tenth: the follow camera's presets are in the character's
// own units (56 behind and 33 up at the closest), which puts the camera a few metres behind
// the character. The model under the root is scaled back up, so it stands about two metres
// tall in the world, and the controller's capsule is sized in metres.
#include "engine/core/scene_object.h"
#include "engine/physics/layers.h"
#include "engine/physics/movement_controller.h"
#include "game/cameras/player_camera.h"
#include "game/player/animal_alarm.h"
#include "game/player/hurt_flash.h"
#include "game/player/player_actions.h"
#include "game/player/player_movement.h"
#include "game/player/step_smoothing.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/models/ground_ring.h"

namespace scenes {

namespace {

using engine::SceneObject;

constexpr float kRootScale = 0.1f;

// The player's character stands out from every creature of every level: a cobalt hide no
// creature wears, with bright orange markings, mottled rather than scaled, and a ring of light
// at its feet. The raptor the player plays is never taken for the raptors it hunts.
constexpr glm::vec4 kPlayerHide{0.16f, 0.3f, 0.82f, 1.0f};
constexpr glm::vec4 kPlayerBelly{0.82f, 0.88f, 0.98f, 1.0f};
constexpr glm::vec4 kPlayerMarkings{1.0f, 0.55f, 0.08f, 1.0f};
constexpr glm::vec4 kPlayerRing{0.35f, 0.95f, 1.0f, 1.0f};
constexpr float kPlayerRingRadius = 1.3f;
constexpr float kPlayerRingWidth = 0.22f;

CreatureStyle CharacterStyle(size_t character) {
  CreatureStyle style;
  switch (character) {
    case 0:
      style = StyleOf(StyleId::kRaptor);
      break;
    case 1:
      style = StyleOf(StyleId::kRex);
      break;
    default:
      style = StyleOf(StyleId::kSpino);
      break;
  }
  style.skin = kPlayerHide;
  style.belly = kPlayerBelly;
  style.accent = kPlayerMarkings;
  style.pattern = engine::Pattern::kNoise;
  return style;
}

}  // namespace

void BuildCharacters(MainSceneParts& parts) {
  for (size_t c = 0; c < parts.players.size(); ++c) {
    engine::SceneObject& player = *parts.players[c];
    player.local().scale = glm::vec3(kRootScale);
    // Child 0 is the model; the level scene made it with its Animator.
    engine::SceneObject& model = *player.child(0);
    model.local().scale = glm::vec3(1.0f / kRootScale);
    BuildCreatureModel(model, CharacterStyle(c));
    // The ring at its feet, in metres (the root is scaled to a tenth), just above the ground.
    SceneObject& ring =
        AddRing(player, "PlayerRing", FlatRing(kPlayerRingRadius, kPlayerRingWidth), kPlayerRing,
                /*on_minimap=*/false);
    ring.local().scale = glm::vec3(1.0f / kRootScale);
    ring.local().position = glm::vec3(0.0f, 1.0f, 0.0f);

    auto& controller = player.Add<engine::MovementController>();
    controller.height = 2.0f;
    controller.radius = 0.55f;
    controller.center = {0.0f, 1.05f, 0.0f};  // the root stands at the feet
    controller.step_offset = 0.5f;
    controller.layer = engine::layer::kPlayer;
    // Creatures do not hold the character: it walks on and they are pushed out of its way
    // (their navigation agents keep clear of it); touching one still reports the contact.
    controller.collides_with = engine::kAllLayers & ~engine::MaskOf(engine::layer::kCreature);
    controller.reports_touching = engine::MaskOf(engine::layer::kCreature);
    player.Add<game::PlayerMovement>();
    player.Add<game::StepSmoothing>();  // drawn between physics steps
    // Herds and villagers take fright while the character is in their grounds.
    player.Add<game::AnimalAlarm>();
  }
  // A bite shows on screen as well as in sound: a red wash over the view.
  auto& hurt = parts.canvas.AddChild("HurtFlash").Add<game::HurtFlash>();
  hurt.sprite = {"panel"};
  hurt.rect = engine::RectLayout::Stretch();
  // The action buttons (attack, walk, swim, creep, eat) drive the player's held flags.
  game::BindActionButtons(parts.scene, parts.player_button);
  // The follow camera starts a little higher and further back than the closest preset, so the
  // creatures' health bars stay in view above them; the camera switch cycles its presets.
  if (auto* camera = parts.player_cam.Get<game::PlayerCamera>()) {
    camera->distance = 71.0f;
    camera->height = 42.0f;
    // It runs with the character (which stays the same size on screen), and trees and rocks
    // between them are drawn as shadow only. The ray reaches the character from the farthest
    // preset; creatures in the way stay drawn.
    // It looks where the character runs, with the ground ahead and the horizon in view, keeps
    // a creature fought in frame, and the player can turn it (the stick is read in its view).
    camera->look_along_travel = true;
    camera->carry_with_target = true;
    camera->follow_drawn_model = true;
    camera->keep_view_clear = true;
    camera->obstruction_ray = 16.0f;
    camera->obstruction_layers =
        engine::kDefaultQueryLayers & ~engine::MaskOf(engine::layer::kCreature);
  }
}

}  // namespace scenes

// A level scene built by hand for the hunt's tests: the level controller with the HUD objects
// its end-of-level routines hide, the action buttons, the player's character with its
// PlayerCollision and turntable rig, and creatures added by each test. No navigation mesh and
// no movement: the tests place things and call the contact hooks; tests/scenes runs the same
// hunt with real physics and navigation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/minimap.h"
#include "engine/ui/image.h"
#include "game/creatures/hunted_creatures.h"
#include "game/level/game_manager.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "support/fake_ad_sdk.h"

namespace hunt_test {

// One creature a test asks for: its class, object name, tag, position and Animals slot.
struct CreatureSpec {
  std::string class_name;
  std::string name;
  std::string tag;
  glm::vec3 position{0.0f};
  int slot = -1;  // -1: not in Animals
};

class HuntRig {
 public:
  // Builds and loads the scene for level `level`. `extra` may add more objects.
  explicit HuntRig(int level, std::vector<CreatureSpec> creatures = {},
                   std::function<void(engine::Scene&)> extra = {}) {
    game::InAppurchase::count = 0;
    game::GameManager::skip = 0;
    game::GameManager::d = 0;
    prefs_->SetInt("Level", level);
    engine_.services().prefs = prefs_.get();
    engine_.services().ads = &ads_;
    engine_.registry().Register("T", [this, creatures, extra](engine::Scene& s) {
      Build(s, creatures);
      if (extra) extra(s);
    });
    engine_.LoadNow("T");
    Frames(1);
  }
  ~HuntRig() { engine_.UnloadScene(); }
  HuntRig(const HuntRig&) = delete;
  HuntRig& operator=(const HuntRig&) = delete;

  engine::Engine& engine() { return engine_; }
  engine::Scene& scene() { return *engine_.scene(); }
  double now() { return scene().scheduler().now(); }

  void Frames(int n, double step = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(step);
  }
  // Runs frames of `step` for `seconds` of game time.
  void Run(double seconds, double step = 1.0 / 60) {
    const int n = static_cast<int>(seconds / step + 0.5);
    Frames(n, step);
  }
  // Runs frames until `done` holds; returns the game time that took, or -1 after `limit` s.
  double RunUntil(const std::function<bool()>& done, double limit, double step = 1.0 / 60) {
    const double start = now();
    while (now() - start < limit) {
      engine_.RunFrame(step);
      if (done()) return now() - start;
    }
    return -1.0;
  }
  // The instruction panel opens 2 s after start; confirming it begins play (HUD and controls
  // shown, countdown running), as a player does.
  void BeginPlay() {
    Run(2.1);
    game_->StartOk();
    // Every action button group shows, so the tests see which ones an end routine hides.
    for (const auto& b : game_->Player_Buttons) b->SetActive(true);
  }

  game::GameManager& game() { return *game_; }
  game::PlayerButton& button() { return *button_; }
  game::PlayerCollision& player() { return *player_; }
  engine::SceneObject& player_object() { return *player_object_; }
  engine::SceneObject& player_turntable() { return *player_turntable_; }
  engine::SceneObject& creature_turntable() { return *creature_turntable_; }
  engine::MinimapOverlay& minimap() { return *overlay_; }
  float life() const { return game_->playerLife->fill_amount(); }

  engine::SceneObject& object(const std::string& name) { return *scene().Find(name); }
  template <class T = game::HuntedCreature>
  T& creature(const std::string& name) {
    return *scene().Find(name)->Get<T>();
  }

  // What an end routine can hide, by name: "Button0".."Button4", "PlayerControl", "Minimap",
  // "PlayerCam"; true while active.
  bool Shown(const std::string& name) { return FindAny(name)->active_self(); }

 private:
  engine::SceneObject* FindAny(const std::string& name) {
    engine::SceneObject* found = nullptr;
    scene().VisitAll([&](engine::SceneObject& o) {
      if (found == nullptr && o.name() == name) found = &o;
    });
    return found;
  }

  void Build(engine::Scene& s, const std::vector<CreatureSpec>& creatures) {
    engine::SceneObject& gm_object = s.Create("GameManager");
    game_ = &gm_object.Add<game::GameManager>();
    engine::SceneObject& hud = s.Create("Maincanvas");
    for (const char* child : {"Score", "Timer", "PlayerLife", "Pause"}) {
      hud.AddChild(child).Add<engine::Animator>().AddState(child);
    }
    game_->Maincanvas = &hud;
    engine::SceneObject& cam_button = s.Create("camButton");
    cam_button.Add<engine::Animator>().AddState("Cam");
    game_->camButton = &cam_button;
    game_->playerLife = &s.Create("playerLife").Add<engine::Image>();
    game_->playerLife->set_fill_amount(1.0f);
    for (int b = 0; b < 5; ++b) {
      game_->Player_Buttons.push_back(&s.Create("Button" + std::to_string(b)));
    }
    game_->PlayerControl = &s.Create("PlayerControl");
    game_->Minimap = &s.Create("Minimap");
    overlay_ = &game_->Minimap->AddChild("MinimapView").Add<engine::MinimapOverlay>();
    game_->PlayerCam = &s.Create("PlayerCam");

    button_ = &s.Create("PlayerButton").Add<game::PlayerButton>();

    player_object_ = &s.Create("Player");
    player_object_->set_tag("Player");
    player_ = &player_object_->Add<game::PlayerCollision>();
    player_turntable_ = &s.Create("PlayerTurntable");
    player_turntable_->SetActive(false);
    player_->cameraRotate = player_turntable_;
    player_->Animals.resize(game::PlayerCollision::kAnimalSlots);

    creature_turntable_ = &s.Create("CreatureTurntable");
    creature_turntable_->SetActive(false);

    for (const CreatureSpec& c : creatures) AddCreature(s, c);
  }

  void AddCreature(engine::Scene& s, const CreatureSpec& c) {
    engine::SceneObject& o = s.Create(c.name);
    o.set_tag(c.tag);
    o.set_position(c.position);
    o.Add<engine::Animator>();
    o.Add<engine::NavAgent>();
    o.Add<engine::RigidBody>();
    o.Add<engine::CapsuleCollider>().layer = engine::layer::kCreature;
    engine::SceneObject& bar = o.AddChild("HealthBar");
    engine::Image& life = bar.Add<engine::Image>();
    game::HuntedCreature* h = game::AddHuntedCreature(o, c.class_name);
    h->Player = {player_object_};
    h->Player1 = {nullptr};
    h->HealthBar = &bar;
    h->set_life_image(&life);
    h->cameraRotate = creature_turntable_;
    overlay_->AddMarker(&o, {"marker"}, {1, 0, 0, 1});
    if (c.slot >= 0) player_->Animals[static_cast<size_t>(c.slot)] = &o;
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads_;
  engine::Engine engine_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  game::GameManager* game_ = nullptr;
  game::PlayerButton* button_ = nullptr;
  game::PlayerCollision* player_ = nullptr;
  engine::SceneObject* player_object_ = nullptr;
  engine::SceneObject* player_turntable_ = nullptr;
  engine::SceneObject* creature_turntable_ = nullptr;
  engine::MinimapOverlay* overlay_ = nullptr;
};

}  // namespace hunt_test

// Helpers for physics tests: a scene built by hand and a behaviour that notes physics events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/movement_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace physics_test {

// Notes every physics event its object receives, as "kind:other-name".
class EventLog : public engine::Behaviour {
 public:
  std::vector<std::string> events;
  std::vector<engine::Contact> contacts;
  std::vector<engine::MoverHit> hits;

  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event ? 1 : 0;
    return n;
  }

 protected:
  void OnContactBegan(const engine::Contact& c) override {
    events.push_back("contact:" + c.other->name());
    contacts.push_back(c);
  }
  void OnZoneEntered(engine::SceneObject& other) override {
    events.push_back("enter:" + other.name());
  }
  void OnZoneLeft(engine::SceneObject& other) override {
    events.push_back("leave:" + other.name());
  }
  void OnMoverHit(const engine::MoverHit& hit) override {
    events.push_back("hit:" + hit.other->name());
    hits.push_back(hit);
  }
};

// An engine with one scene "T" built by `build`, loaded at once.
struct World {
  explicit World(const std::function<void(engine::Scene&)>& build) {
    engine.registry().Register("T", build);
    engine.LoadNow("T");
  }
  engine::Scene& scene() { return *engine.scene(); }
  engine::PhysicsWorld& physics() { return scene().System<engine::PhysicsWorld>(); }
  engine::SceneObject& Find(const std::string& name) { return *scene().Find(name); }
  // Runs `frames` frames of one physics step each (0.02 s).
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(0.02);
  }
  engine::Engine engine;
};

inline engine::SceneObject& AddBox(engine::Scene& s, const std::string& name, glm::vec3 position,
                                   glm::vec3 size, int layer = engine::layer::kDefault) {
  engine::SceneObject& o = s.Create(name);
  o.set_position(position);
  auto& box = o.Add<engine::BoxCollider>();
  box.size = size;
  box.layer = layer;
  return o;
}

inline engine::SceneObject& AddFlatGround(engine::Scene& s, float size = 40.0f) {
  return AddBox(s, "Ground", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(size, 1.0f, size),
                engine::layer::kGround);
}

}  // namespace physics_test

// A capsule movement controller: moves its object through the world by displacements, sliding
// along what it meets, climbing steps and walkable slopes and keeping to the ground.
//
// Move(displacement) moves at once (no waiting for a physics step):
//   1. the upward part of the displacement, sliding along ceilings;
//   2. the horizontal part, up to four slides: each sweep stops `skin_width` short of the first
//      collider met and removes the part of the move that points into it. Walls and slopes
//      steeper than `slope_limit` block horizontally only; walkable slopes are climbed at full
//      horizontal speed;
//   3. down by the downward part, then a snap to ground within `step_offset` plus what a
//      walkable slope can drop over the horizontal move (so walking downhill keeps the
//      ground); steep ground is slid down;
//   4. when grounded and something blocked the horizontal part, steps 2 and 3 are tried again
//      lifted by `step_offset` (as far as the ceiling allows); that is kept when it got further
//      and ended on walkable ground (a step climbed), else the flat result stands.
// Every collider touched during the call is reported once through SendMoverHit on the
// controller's own object before Move returns. Zones, the controller's own object and layers
// outside `collides_with` are passed through; of those, colliders on `reports_touching` that
// the capsule touches where the move ends are reported too (bodies that something else keeps
// clear of the capsule, such as navigation agents, which the capsule must not be held by).
//
// The capsule is upright (it does not turn with its object). It also has a kinematic
// collision object in the world, `skin_width` fatter than the swept capsule, so zones and
// bodies see it: contacts between it and bodies reach both objects, zones report it entering
// and leaving, rays hit it. Moving the object by code moves the capsule with it.
//
// Units: metres; `slope_limit` in degrees. Changes to the size fields take effect at the next
// enable or Refresh().
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/contact.h"
#include "engine/physics/layers.h"

class btCollisionObject;
class btCapsuleShape;

namespace engine {

class PhysicsWorld;

// Which sides of the capsule touched something during a move.
enum MoveFlag : uint8_t {
  kMoveTouchedNothing = 0,
  kMoveTouchedSides = 1,  // walls, steep slopes, other colliders
  kMoveTouchedAbove = 2,  // ceilings (surfaces facing down)
  kMoveTouchedBelow = 4,  // ground (walkable surfaces)
};

class MovementController : public Behaviour {
 public:
  MovementController();
  ~MovementController() override;

  // Whole height of the capsule, caps included (2 m); radius 0.5 m.
  float height = 2.0f;
  float radius = 0.5f;
  // The capsule's centre relative to the object's origin, in the object's axes (0: the object
  // sits at the capsule's middle).
  glm::vec3 center{0.0f};
  // Highest step climbed while walking, in metres.
  float step_offset = 0.3f;
  // Steepest walkable slope, in degrees from horizontal.
  float slope_limit = 45.0f;
  // Gap kept between the capsule and what it touches, in metres.
  float skin_width = 0.08f;
  // The capsule's layer, and the layers it is blocked by.
  int layer = layer::kPlayer;
  LayerMask collides_with = kAllLayers;
  // Layers passed through (not in `collides_with`) whose colliders are still reported as hits
  // when the capsule, a skin fatter, touches them at the end of a move.
  LayerMask reports_touching = 0;

  // Moves by `displacement` metres (world axes) and returns which sides touched something.
  // Does nothing (returns 0) while the controller is not active and enabled.
  uint8_t Move(const glm::vec3& displacement);
  // Standing on walkable ground after the last move (false before the first move).
  bool grounded() const { return grounded_; }
  // Normal of the ground under the capsule after the last move ((0, 1, 0) when airborne).
  glm::vec3 ground_normal() const { return ground_normal_; }
  // Flags of the last move.
  uint8_t last_flags() const { return last_flags_; }
  // Actual displacement of the last move divided by the clock's delta at that time, in m/s.
  glm::vec3 velocity() const { return velocity_; }
  // The capsule's centre in the world.
  glm::vec3 world_center() const;
  // Half the capsule's vertical extent: max(height / 2, radius).
  float half_height() const;
  // Takes new size fields and puts the capsule where the object is.
  void Refresh();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;

  struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    const btCollisionObject* object = nullptr;
  };
  enum class Pass { kUp, kSide, kDown };

  void Join();
  void Leave();
  void BuildShapes();
  // Places the kinematic capsule at the object's placement.
  void SyncCollisionObject();
  SweepHit Sweep(const glm::vec3& from, const glm::vec3& to) const;
  // The colliders touched during a move, each once, in the order met.
  struct Contacts {
    std::vector<MoverHit> hits;
    std::vector<int> ids;
    void Add(const SweepHit& hit, const PhysicsWorld& world, const glm::vec3& direction,
             float length);
  };
  // What the walk of a move starts from: the capsule after the upward part, the rest of the
  // displacement and the state before the move.
  struct WalkPlan {
    glm::vec3 from{0.0f};
    glm::vec3 horizontal{0.0f};
    float fall = 0.0f;
    bool rising = false;
    bool was_grounded = false;
    float slope_limit = 45.0f;  // degrees, clamped
    uint8_t flags = kMoveTouchedNothing;
    Contacts contacts;  // met on the way up
  };
  // Where a walk ended and what it met.
  struct WalkResult {
    glm::vec3 position{0.0f};
    uint8_t flags = kMoveTouchedNothing;
    bool landed = false;
    bool walkable = false;
    bool blocked = false;  // the sideways part met a wall or a step
    glm::vec3 ground{0.0f, 1.0f, 0.0f};
    Contacts contacts;
  };
  // The sideways part and the drop to the ground, from `plan`, lifted by the step height
  // first when `step_up`. Changes nothing: the caller keeps the result it wants.
  WalkResult Walk(const WalkPlan& plan, bool step_up) const;
  // Slides from `position` by `move`; returns the end position.
  glm::vec3 Slide(glm::vec3 position, const glm::vec3& move, Pass pass, uint8_t& flags,
                  bool& walkable_hit, Contacts& contacts) const;
  // Adds the colliders on `reports_touching` that the placed capsule touches.
  void RecordTouching(Contacts& contacts) const;
  bool Walkable(const glm::vec3& normal) const;
  uint8_t Classify(const glm::vec3& normal) const;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCapsuleShape> sweep_shape_;
  std::unique_ptr<btCapsuleShape> body_shape_;
  std::unique_ptr<btCollisionObject> object_;
  int id_ = 0;
  bool live_ = false;
  bool grounded_ = false;
  glm::vec3 ground_normal_{0.0f, 1.0f, 0.0f};
  uint8_t last_flags_ = 0;
  glm::vec3 velocity_{0.0f};
  glm::vec3 move_direction_{0.0f};
  float move_length_ = 0.0f;
};

}  // namespace engine

// Contact-began and zone events out of real Bullet steps.
#include <gtest/gtest.h>

#include "support/physics_rig.h"

namespace {

using engine::RigidBody;
using engine::Scene;
using engine::SceneObject;
using physics_test::AddBox;
using physics_test::AddFlatGround;
using physics_test::EventLog;
using physics_test::World;

// Gravity is off unless asked for, so a ball keeps its velocity and its place follows from the
// step count: a step is 0.02 s, so 3 m/s over 120 steps is 7.2 m. The event log goes on every
// ball, so either side of a pair can be checked.
SceneObject& AddBall(Scene& s, const std::string& name, glm::vec3 position, glm::vec3 velocity,
                     bool gravity = false) {
  SceneObject& o = s.Create(name);
  o.set_position(position);
  o.Add<EventLog>();
  // This layer is one that zones listen to by default; the mask test below swaps it for another to
  // silence the zone.
  o.Add<engine::SphereCollider>().layer = engine::layer::kCreature;
  auto& body = o.Add<RigidBody>();
  body.set_velocity(velocity);
  body.set_use_gravity(gravity);
  return o;
}

// Moves its (kinematic) object by `step` every physics step.
class Pusher : public engine::Behaviour {
 public:
  glm::vec3 step{0.0f};

 protected:
  // Moves the object, not a velocity: a kinematic body takes its place from its object, so a step
  // of -0.05 m acts as a steady 2.5 m/s.
  void OnPhysicsStep() override { object().set_position(object().position() + step); }
};

TEST(ContactEvents, TwoBodiesEachHearOfTheOtherOnce) {
  World w([](Scene& s) {
    AddBall(s, "A", glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(4.0f, 0.0f, 0.0f));
    AddBall(s, "B", glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(0.0f));
  });
  // The gap is 3 m less two radii of 0.5, so 2 m; at 4 m/s the balls touch after about 25 steps.
  // The remaining steps would expose a repeated event, since the whole list is compared.
  w.Run(60);
  const auto& a = *w.Find("A").Get<EventLog>();
  const auto& b = *w.Find("B").Get<EventLog>();
  EXPECT_EQ(a.events, (std::vector<std::string>{"contact:B"}));
  EXPECT_EQ(b.events, (std::vector<std::string>{"contact:A"}));
  ASSERT_EQ(a.contacts.size(), 1u);
  ASSERT_EQ(b.contacts.size(), 1u);
  // Normals point from the other object towards the receiver.
  EXPECT_LT(a.contacts[0].normal.x, -0.9f);
  EXPECT_GT(b.contacts[0].normal.x, 0.9f);
  // B's centre at 3 less its radius 0.5. The tolerance leaves room for the 0.08 m that A covers in
  // one step.
  EXPECT_NEAR(a.contacts[0].point.x, 2.5f, 0.1f);  // where the balls meet
  // The hit pushed B along.
  EXPECT_GT(w.Find("B").position().x, 3.5f);
}

TEST(ContactEvents, BodyFallingOnStaticGroundTellsBoth) {
  World w([](Scene& s) {
    SceneObject& g = AddFlatGround(s);
    // The ground has no rigid body, yet it must receive the event too, so it gets a log of its
    // own.
    g.Add<EventLog>();
    AddBall(s, "Ball", glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.0f), true);
  });
  w.Run(120);
  // The ball goes on resting on the ground, so a count of 1 shows that only the start of a contact
  // is reported, not each step of it.
  EXPECT_EQ(w.Find("Ball").Get<EventLog>()->Count("contact:Ground"), 1);
  EXPECT_EQ(w.Find("Ground").Get<EventLog>()->Count("contact:Ball"), 1);
  EXPECT_NEAR(w.Find("Ball").position().y, 0.5f, 0.05f);
}

TEST(ContactEvents, BodiesAndTheControllerCapsuleHearOfEachOther) {
  struct Case {
    const char* name;
    bool kinematic;
  };
  // Nothing here calls Move on the player, so the contact has to come from the other object's
  // motion. Both start with a 2 m gap to the capsule: the ball closes it at 3 m/s in about 34
  // steps, the block at 0.05 m a step in 40, both inside the 50 steps run.
  for (const Case c : {Case{"dynamic ball", false}, Case{"kinematic block", true}}) {
    SCOPED_TRACE(c.name);
    World w([&](Scene& s) {
      AddFlatGround(s);
      SceneObject& player = s.Create("Player");
      player.set_position(glm::vec3(0.0f, 1.1f, 0.0f));
      player.Add<EventLog>();
      player.Add<engine::MovementController>();
      if (c.kinematic) {
        SceneObject& block = AddBox(s, "Other", glm::vec3(3.0f, 1.0f, 0.0f), glm::vec3(1.0f),
                                    engine::layer::kCreature);
        block.Add<EventLog>();
        block.Add<RigidBody>().set_kinematic(true);
        block.Add<Pusher>().step = glm::vec3(-0.05f, 0.0f, 0.0f);
      } else {
        AddBall(s, "Other", glm::vec3(3.0f, 1.0f, 0.0f), glm::vec3(-3.0f, 0.0f, 0.0f));
      }
    });
    w.Run(50);
    EXPECT_EQ(w.Find("Player").Get<EventLog>()->Count("contact:Other"), 1);
    EXPECT_EQ(w.Find("Other").Get<EventLog>()->Count("contact:Player"), 1);
  }
}

TEST(ZoneEvents, EnterAndLeaveOnceEachToBothSides) {
  World w([](Scene& s) {
    SceneObject& zone = AddBox(s, "Zone", glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(2.0f));
    // Set while the scene is being built, before the first step, so the box never acts as a solid
    // obstacle.
    zone.Get<engine::BoxCollider>()->is_zone = true;
    zone.Add<EventLog>();
    AddBall(s, "Ball", glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(3.0f, 0.0f, 0.0f));
  });
  w.Run(120);  // 7.2 m: through the zone and out
  // The zone spans x from 2 to 4. With its radius of 0.5 the ball first touches it at x = 1.5,
  // near step 25, and is clear of it at x = 4.5, near step 75.
  EXPECT_EQ(w.Find("Zone").Get<EventLog>()->events,
            (std::vector<std::string>{"enter:Ball", "leave:Ball"}));
  EXPECT_EQ(w.Find("Ball").Get<EventLog>()->events,
            (std::vector<std::string>{"enter:Zone", "leave:Zone"}));
  // The zone did not slow the ball down.
  EXPECT_NEAR(w.Find("Ball").Get<RigidBody>()->velocity().x, 3.0f, 1e-3f);
}

TEST(ZoneEvents, ZonesIgnoreLayersOutsideTheirMask) {
  World w([](Scene& s) {
    SceneObject& zone = AddBox(s, "Zone", glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(2.0f));
    zone.Get<engine::BoxCollider>()->is_zone = true;
    zone.Add<EventLog>();
    SceneObject& ball =
        AddBall(s, "Ball", glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(3.0f, 0.0f, 0.0f));
    // The ball takes the same path as in the test above and only its layer differs, so an empty
    // log means the mask kept it out, not that the ball missed.
    ball.Get<engine::SphereCollider>()->layer = engine::layer::kDefault;
  });
  w.Run(120);
  EXPECT_TRUE(w.Find("Zone").Get<EventLog>()->events.empty());
}

TEST(InactiveObjects, TakeNoPartInEvents) {
  World w([](Scene& s) {
    SceneObject& zone = AddBox(s, "Zone", glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(2.0f));
    zone.Get<engine::BoxCollider>()->is_zone = true;
    zone.Add<EventLog>();
    // Active, this ball would reach the zone after 1.5 m, well within the 110 steps run in all.
    AddBall(s, "Hidden", glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(3.0f, 0.0f, 0.0f)).SetActive(false);
    AddBall(s, "Wall", glm::vec3(3.0f, 5.0f, 3.0f), glm::vec3(0.0f)).SetActive(false);
    AddBall(s, "Thrown", glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(0.0f, 0.0f, 3.0f));
  });
  // Ten steps carry Thrown 0.6 m from the zone's centre. The zone reaches 1 m each way, so the
  // ball is still inside when it is switched off.
  w.Run(10);
  // Thrown started inside the zone: it entered.
  EXPECT_EQ(w.Find("Zone").Get<EventLog>()->events, (std::vector<std::string>{"enter:Thrown"}));
  // Switched off while inside: no leave event.
  w.Find("Thrown").SetActive(false);
  w.Run(100);
  EXPECT_EQ(w.Find("Zone").Get<EventLog>()->events, (std::vector<std::string>{"enter:Thrown"}));
  EXPECT_EQ(w.Find("Zone").Get<EventLog>()->Count("enter:Hidden"), 0);
  // The inactive "Wall" ball was not there to be hit: Thrown stayed put while inactive, and
  // nobody heard of contacts.
  SceneObject* thrown = nullptr;
  // VisitAll also hands over inactive objects, which is what finds Thrown while it is switched
  // off.
  w.scene().VisitAll([&](SceneObject& o) {
    if (o.name() == "Thrown") thrown = &o;
  });
  ASSERT_NE(thrown, nullptr);
  EXPECT_TRUE(thrown->Get<EventLog>()->contacts.empty());
  // A disabled zone collider hears nothing either.
  w.Find("Zone").Get<engine::BoxCollider>()->set_enabled(false);
  // Thrown comes back where it was, within the zone's box, so a zone that still listened would log
  // a second enter.
  thrown->SetActive(true);
  w.Run(60);
  EXPECT_EQ(w.Find("Zone").Get<EventLog>()->events, (std::vector<std::string>{"enter:Thrown"}));
}

}  // namespace

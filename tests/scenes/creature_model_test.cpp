// The creatures' skinned bodies: every species' mesh hangs on its own skeleton so that the
// skeleton's rest pose gives back the mesh as it was modelled, and the marks a species wears
// are part of its body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/models/wildlife_models.h"

namespace scenes {
namespace {

struct Built {
  std::string what;
  engine::MeshRenderer* renderer = nullptr;
};

// Every look the game builds, each on a model object of its own in one scene.
struct Zoo {
  engine::Engine engine;
  std::vector<Built> built;
  Zoo() {
    engine.registry().Register("Zoo", [this](engine::Scene& s) {
      auto add = [&](const std::string& what, const CreatureStyle& style) {
        engine::SceneObject& model = s.Create(what);
        BuildCreatureModel(model, style);
        built.push_back({what, model.Get<engine::MeshRenderer>()});
      };
      for (int id = 0; id <= static_cast<int>(StyleId::kSteg); ++id) {
        add("style " + std::to_string(id), StyleOf(static_cast<StyleId>(id)));
      }
      for (const char* grazer : {"ZebraCollision", "BuffaloCollision", "CrocodileCollision",
                                 "GazelleCollision", "GiraffeCollision", "GorillaCollision1"}) {
        add(grazer, GrazerStyle(grazer));
      }
    });
    engine.LoadNow("Zoo");
  }
};

TEST(CreatureModel, TheSkeletonsRestPoseGivesBackTheMeshAsModelled) {
  Zoo zoo;
  ASSERT_EQ(zoo.built.size(), 17u);
  for (const Built& b : zoo.built) {
    SCOPED_TRACE(b.what);
    ASSERT_NE(b.renderer, nullptr);
    ASSERT_TRUE(b.renderer->skinned());
    const engine::MeshRenderer& r = *b.renderer;
    const engine::SkinBinding& binding = *r.skin_binding;
    // The joints as they stand, in the model's space, times the inverse of their rest.
    std::vector<glm::mat4> bones(r.joints.size());
    std::vector<glm::mat4> placed(r.joints.size());
    for (size_t j = 0; j < r.joints.size(); ++j) {
      const int parent = binding.parents[j];
      ASSERT_LT(parent, static_cast<int>(j));
      const glm::mat4 local = r.joints[j]->local().Matrix();
      placed[j] = parent < 0 ? local : placed[static_cast<size_t>(parent)] * local;
      bones[j] = placed[j] * binding.inverse_bind[j];
    }
    for (const engine::MeshRef& mesh : {r.mesh, r.mesh->far_stand_in}) {
      ASSERT_TRUE(mesh && mesh->skinned());
      EXPECT_LT(mesh->far_stand_in ? 0u : mesh->triangle_count(), r.mesh->triangle_count());
      float worst = 0.0f;
      for (size_t v = 0; v < mesh->vertices.size(); ++v) {
        const engine::SkinVertex& s = mesh->skin[v];
        const float total = s.weights.x + s.weights.y + s.weights.z + s.weights.w;
        ASSERT_NEAR(total, 1.0f, 1e-5f);
        glm::vec4 skinned(0.0f);
        for (int k = 0; k < 4; ++k) {
          if (s.weights[k] <= 0.0f) continue;
          ASSERT_LT(s.joints[k], r.joints.size());
          skinned += s.weights[k] * (bones[s.joints[k]] * glm::vec4(mesh->vertices[v].position, 1));
        }
        worst = std::max(worst, glm::length(glm::vec3(skinned) - mesh->vertices[v].position));
      }
      EXPECT_LT(worst, 1e-4f);
    }
  }
}

TEST(CreatureModel, TheMarksASpeciesWearsArePartOfItsBody) {
  // The same body with and without each mark: the mark adds to the mesh.
  const CreatureStyle plain = StyleOf(StyleId::kDime);
  auto with = [&](auto set) {
    CreatureStyle s = plain;
    s.sail = false;
    set(s);
    return s;
  };
  struct Case {
    const char* mark;
    CreatureStyle style;
  };
  const Case cases[] = {
      {"sail", with([](CreatureStyle& s) { s.sail = true; })},
      {"plates", with([](CreatureStyle& s) { s.back_plates = true; })},
      {"horns", with([](CreatureStyle& s) { s.horns = true; })},
      {"frill", with([](CreatureStyle& s) { s.frill = true; })},
      {"crest", with([](CreatureStyle& s) { s.crest = true; })},
      {"wings", with([](CreatureStyle& s) { s.wing_span = 3.0f; })},
  };
  engine::Engine engine;
  size_t bare = 0;
  std::vector<size_t> marked;
  engine.registry().Register("Marks", [&](engine::Scene& s) {
    engine::SceneObject& base = s.Create("Bare");
    BuildCreatureModel(base, with([](CreatureStyle&) {}));
    bare = base.Get<engine::MeshRenderer>()->mesh->triangle_count();
    for (const Case& c : cases) {
      engine::SceneObject& o = s.Create(c.mark);
      BuildCreatureModel(o, c.style);
      marked.push_back(o.Get<engine::MeshRenderer>()->mesh->triangle_count());
    }
  });
  engine.LoadNow("Marks");
  for (size_t i = 0; i < marked.size(); ++i) {
    SCOPED_TRACE(cases[i].mark);
    EXPECT_GT(marked[i], bare);
  }
}

}  // namespace
}  // namespace scenes

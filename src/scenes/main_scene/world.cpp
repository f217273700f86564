// The level scene's map: the outdoor world every level shares, with each level's start point
// where its record (level_catalogue.h) puts it, and the characters standing where
// level 0 begins. Trees and rocks keep clear of every level's start point and villages.
#include <array>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/light.h"
#include "game/level/game_manager.h"
#include "scenes/main_scene/hunting_grounds.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

namespace {

// A character starts in an open glade: nothing stands within this many units of its start.
constexpr float kStartClearing = 18.0f;

std::vector<SceneryClearing> ClearingsOfTheLevels() {
  std::vector<SceneryClearing> clearings;
  for (int level = 0; level < game::kLevelCount; ++level) {
    const game::LevelInfo& record = game::LevelOf(level);
    clearings.push_back({record.start, kStartClearing});
    for (const Village& village : record.villages) clearings.push_back(VillageSite(village));
  }
  return clearings;
}

// The hour and the weather of a level: each hunt starts under a sky of its own.
struct Weather {
  glm::vec2 sun_degrees;  // pitch (height over the horizon), yaw
  glm::vec3 sun_color;
  float intensity;
  glm::vec3 zenith;
  glm::vec3 horizon;
  float clouds;
  float fog;
};

constexpr glm::vec3 kDayZenith{0.24f, 0.45f, 0.78f};
constexpr glm::vec3 kDayHorizon{0.72f, 0.82f, 0.90f};
constexpr glm::vec3 kWhiteSun{1.0f, 0.95f, 0.86f};

constexpr std::array<Weather, game::kLevelCount> kWeather{{
    // 0: a fresh morning.
    {{38.0f, 60.0f}, kWhiteSun, 1.0f, kDayZenith, kDayHorizon, 0.35f, 0.0040f},
    // 1: a clear noon.
    {{66.0f, 20.0f}, kWhiteSun, 1.05f, {0.2f, 0.42f, 0.8f}, {0.7f, 0.82f, 0.92f}, 0.15f, 0.0032f},
    // 2: a golden afternoon.
    {{24.0f, 250.0f},
     {1.0f, 0.84f, 0.62f},
     1.0f,
     {0.28f, 0.44f, 0.72f},
     {0.92f, 0.82f, 0.7f},
     0.4f,
     0.0042f},
    // 3: an overcast day.
    {{55.0f, 120.0f},
     {0.9f, 0.92f, 0.95f},
     0.8f,
     {0.46f, 0.54f, 0.64f},
     {0.76f, 0.8f, 0.84f},
     0.85f,
     0.0060f},
    // 4: a misty dawn.
    {{16.0f, 80.0f},
     {1.0f, 0.86f, 0.72f},
     0.9f,
     {0.34f, 0.48f, 0.7f},
     {0.86f, 0.86f, 0.86f},
     0.3f,
     0.0085f},
    // 5: a hazy midday.
    {{60.0f, 300.0f}, kWhiteSun, 1.0f, {0.3f, 0.5f, 0.76f}, {0.8f, 0.84f, 0.86f}, 0.5f, 0.0050f},
    // 6: an evening.
    {{14.0f, 200.0f},
     {1.0f, 0.72f, 0.48f},
     0.95f,
     {0.3f, 0.38f, 0.62f},
     {0.95f, 0.74f, 0.58f},
     0.45f,
     0.0045f},
    // 7: a bright noon with a few clouds.
    {{70.0f, 160.0f}, kWhiteSun, 1.05f, kDayZenith, kDayHorizon, 0.25f, 0.0035f},
    // 8: a storm coming.
    {{42.0f, 330.0f},
     {0.85f, 0.88f, 0.92f},
     0.72f,
     {0.36f, 0.42f, 0.5f},
     {0.66f, 0.7f, 0.74f},
     0.92f,
     0.0070f},
    // 9: late sun over the long hunt.
    {{26.0f, 130.0f},
     {1.0f, 0.8f, 0.6f},
     1.0f,
     {0.26f, 0.42f, 0.72f},
     {0.9f, 0.8f, 0.72f},
     0.55f,
     0.0045f},
}};

// Sets the sun and the sky of the level being played, as the scene starts.
class LevelWeather : public engine::Behaviour {
 protected:
  void OnStarted() override {
    const game::GameManager* game = scene().FindFirst<game::GameManager>();
    auto* light = object().Get<engine::Light>();
    if (game == nullptr || light == nullptr || !game::IsLevelNumber(game->level_no)) return;
    const Weather& w = kWeather[static_cast<size_t>(game->level_no)];
    object().set_euler_degrees({w.sun_degrees.x, w.sun_degrees.y, 0.0f});
    light->color = w.sun_color;
    light->intensity = w.intensity;
    light->sky_zenith = w.zenith;
    light->sky_horizon = w.horizon;
    light->cloud_cover = w.clouds;
    light->fog_density = w.fog;
    // Grey days light the land from the whole sky.
    light->ambient_sky = glm::mix(light->ambient_sky, w.horizon * 0.75f, w.clouds * 0.5f);
  }
};

}  // namespace

void BuildWorld(MainSceneParts& parts) {
  parts.world = BuildOutdoorWorld(parts.scene, ClearingsOfTheLevels());
  if (engine::SceneObject* sun = parts.scene.Find("Sun")) sun->Add<LevelWeather>();
  if (engine::SceneObject* scenery = parts.scene.Find("Scenery")) {
    for (size_t i = 0; i < scenery->child_count(); ++i) {
      const glm::vec3 p = scenery->child(i)->position();
      parts.scenery.emplace_back(p.x, p.z);
    }
  }
  for (size_t i = 0; i < parts.player_cols.size(); ++i) {
    const glm::vec2 start = game::LevelOf(static_cast<int>(i)).start;
    parts.player_cols[i]->set_position(OnGround(start.x, start.y) + glm::vec3(0.0f, 0.2f, 0.0f));
  }
  for (engine::SceneObject* player : parts.players) {
    player->set_position(parts.player_cols.front()->position());
  }
}

}  // namespace scenes

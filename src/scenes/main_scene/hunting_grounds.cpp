#include "scenes/main_scene/hunting_grounds.h"

#include <cmath>

namespace scenes {

namespace {

// How far in from the map's edge an animal may stand (the ridges along the edge begin 25
// units in and climb steeply).
constexpr float kMapMargin = 32.0f;
// A ground's animals keep this far apart.
constexpr float kSpacing = 4.0f;

constexpr Ground G(float x, float z, float radius = 16.0f) {
  return {{x, z}, radius};
}
constexpr Ground kNone{};

// The map, for reading the table: lakes in the west (-120, 90), the south-east (140, -110) and
// the north-east (60, 150); low ground in the south-west and north-east corners and a long
// valley along z = -100 in the west; a ridge running north-south over x = 60 to 140 east of the
// centre; a high corner in the north-west; forest in the north-east corner and along the east
// side; open plains in the middle and the south-east; rocky hills in the south.
//
// Each row: the start point, then the ground of "Enemy", "Enemy1", ... in the order the slot
// table gives the level's creatures. Grounds sit in the corners and by the lakes, so every leg
// of a hunt crosses a good part of the map.
const std::array<LevelGrounds, game::kLevelCount> kGrounds{{
    // 0: two Anky, each grazing its own low ground, in the corners either side of the start.
    {{-200.0f, 200.0f}, {G(200, 195), G(-195, -195), kNone, kNone, kNone}, {}, {}},
    // 1: three Comps among the rocks of the other three corners.
    {{-200.0f, -200.0f}, {G(-200, 200), G(200, 200), G(200, -200), kNone, kNone}, {}, {}},
    // 2: three Dimes, one on the far shore of each lake.
    {{-180.0f, -205.0f},
     {G(-155, 130, 10), G(85, 180, 10), G(170, -140, 10), kNone, kNone},
     {},
     {}},
    // 3: three Dilos at the forest edges of the other three corners.
    {{200.0f, -200.0f}, {G(-200, -200), G(-200, 200), G(200, 200), kNone, kNone}, {}, {}},
    // 4: a pack of two Raptors in the north-eastern woods, Pterous over the north-western
    // heights and the south-western hills.
    {{205.0f, -180.0f}, {G(200, 195), G(-200, 200), G(200, 195), G(-195, -195), kNone}, {}, {}},
    // 5: the Anky in the western valley and the north-eastern low ground, a Comp among the
    // north-western rocks.
    {{180.0f, -205.0f}, {G(-200, -105), G(200, 195), G(-200, 200), kNone, kNone}, {}, {}},
    // 6: Dimes basking on the south-eastern hills, the north-western rocks and the shore of the
    // north-eastern lake.
    {{-205.0f, -180.0f}, {G(200, -200), G(-200, 200), G(60, 188, 10), kNone, kNone}, {}, {}},
    // 7: from the middle of the map: Oviks on the rocky south-west and south-east, Pterous over
    // the north-eastern woods and the north-western heights.
    {{0.0f, 0.0f}, {G(-200, -200), G(200, 200), G(200, -200), G(-200, 200), kNone}, {}, {}},
    // 8: Raptors in the north-east and south-west woods, Trics on the central and the
    // south-eastern plains.
    {{-185.0f, 205.0f}, {G(200, 200), G(-10, -10), G(-200, -200), G(200, -200), kNone}, {}, {}},
    // 9: Dimes by the west, north-east and south-east lakes, Pterous over the central rise and
    // the south-western hills.
    {{0.0f, -205.0f},
     {G(-172, 95, 10), G(0, 0), G(90, 180, 10), G(-200, -200), G(175, -150, 10)},
     {},
     {}},
}};

}  // namespace

const LevelGrounds& GroundsOf(int level_no) {
  return kGrounds[static_cast<size_t>(game::IsLevelNumber(level_no) ? level_no : 0)];
}

bool GroundPlacer::Free(glm::vec2 p, float clearance) const {
  const float limit = OutdoorWorld::kSize * 0.5f - kMapMargin;
  if (std::abs(p.x) > limit || std::abs(p.y) > limit) return false;
  for (const OutdoorWorld::Lake& lake : lakes_) {
    // The water reaches a little past the lake's radius.
    if (glm::length(p - lake.centre) < lake.radius * 1.05f + 3.0f) return false;
  }
  for (const glm::vec2& o : obstacles_) {
    if (glm::length(p - o) < clearance) return false;
  }
  for (const glm::vec2& t : taken_) {
    if (glm::length(p - t) < kSpacing) return false;
  }
  return true;
}

Placement GroundPlacer::Place(const Ground& ground, float clearance) {
  Placement placement{ground.centre, random_.Range(0.0f, 360.0f)};
  for (int attempt = 0; attempt < 40; ++attempt) {
    // Uniform over the disc.
    const float r = ground.radius * std::sqrt(random_.Value());
    const float a = random_.Range(0.0f, 6.2831853f);
    const glm::vec2 p = ground.centre + r * glm::vec2(std::cos(a), std::sin(a));
    if (Free(p, clearance)) {
      placement.at = p;
      break;
    }
  }
  taken_.push_back(placement.at);
  return placement;
}

}  // namespace scenes

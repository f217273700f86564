#include "scenes/main_scene/hunting_grounds.h"

#include <cmath>

namespace scenes {

namespace {

// How far in from the map's edge an animal may stand (the ridges along the edge begin 25
// units in and climb steeply).
constexpr float kMapMargin = 40.0f;
// A ground's animals keep this far apart.
constexpr float kSpacing = 4.0f;

constexpr Ground G(float x, float z, float radius = 16.0f) {
  return {{x, z}, radius};
}
constexpr Ground kNone{};

// The background life of each level: herds where each kind belongs (crocodiles in the lakes,
// zebras, gazelles and giraffes on the plains, buffalo by the water, gorillas in the woods),
// clear of the targets' grounds and the start point; villages on the long legs of some hunts,
// each with its church on the far side from the way a hunter comes, so that charging through
// scares its people into the church, while going round it costs a few seconds.
constexpr Herd kHerds0[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{-165.0f, 35.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
constexpr Village kVillages0[] = {
    {{{0.0f, 190.0f}, 12.0f}, {16.0f, 190.0f}, 3, 3},
    {{{0.0f, 0.0f}, 12.0f}, {-11.0f, -11.0f}, 3, 3},
};
constexpr Herd kHerds1[] = {
    {"ZebraCollision", {{140.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{60.0f, 143.0f}, 6.0f}, 2},
    {"GorillaCollision1", {{-150.0f, -150.0f}, 10.0f}, 3},
};
constexpr Herd kHerds2[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{-165.0f, 35.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
constexpr Village kVillages2[] = {
    {{{-35.0f, 155.0f}, 12.0f}, {-19.0f, 158.0f}, 3, 3},
    {{{128.0f, 20.0f}, 12.0f}, {132.0f, 5.0f}, 3, 3},
};
constexpr Herd kHerds3[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
constexpr Herd kHerds4[] = {
    {"ZebraCollision", {{140.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{60.0f, 143.0f}, 6.0f}, 2},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
constexpr Village kVillages4[] = {
    {{{0.0f, 190.0f}, 12.0f}, {-16.0f, 190.0f}, 3, 3},
    {{{-190.0f, 0.0f}, 12.0f}, {-190.0f, -16.0f}, 3, 3},
};
constexpr Herd kHerds5[] = {
    {"ZebraCollision", {{30.0f, -140.0f}, 14.0f}, 4},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{140.0f, -100.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{-150.0f, -150.0f}, 10.0f}, 3},
};
constexpr Herd kHerds6[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
constexpr Village kVillages6[] = {
    {{{126.0f, -2.0f}, 12.0f}, {131.0f, -17.0f}, 3, 3},
    {{{-190.0f, 0.0f}, 12.0f}, {-189.0f, 16.0f}, 3, 3},
    {{{-66.0f, 185.0f}, 12.0f}, {-50.0f, 185.0f}, 3, 3},
};
constexpr Herd kHerds7[] = {
    {"ZebraCollision", {{140.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{60.0f, 143.0f}, 6.0f}, 2},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
constexpr Herd kHerds8[] = {
    {"ZebraCollision", {{30.0f, -140.0f}, 14.0f}, 4},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{-165.0f, 35.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{140.0f, -100.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
constexpr Herd kHerds9[] = {
    {"ZebraCollision", {{30.0f, -140.0f}, 14.0f}, 4},
    {"GiraffeCollision", {{140.0f, 40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{-165.0f, 35.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{-140.0f, 165.0f}, 10.0f}, 3},
};
// Level 9's villages: three stand by the legs of its hunt, so a hunter goes round them (on the
// way down from the north-western heights to the southern rise, on the way over to the
// south-eastern hills, and before the south-western hills at the end of the run across the
// map), each with its church on the side the hunter passes last; the fourth stands between
// the western and the north-eastern lakes.
constexpr Village kVillages9[] = {
    {{{-110.0f, -83.0f}, 12.0f}, {-120.0f, -96.0f}, 3, 3},
    {{{-41.0f, 138.0f}, 12.0f}, {-26.0f, 143.0f}, 3, 3},
    {{{100.0f, -185.0f}, 12.0f}, {111.0f, -197.0f}, 3, 3},
    {{{-55.0f, 30.0f}, 12.0f}, {-44.0f, 19.0f}, 3, 3},
};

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
    // 0: two Anky, each grazing its own low ground, in the corners either side of the start;
    // the eastern one is a little nearer, so the hunt goes along the north side first and then
    // across the whole map.
    {{-185.0f, 200.0f},
     {G(200, 200, 10), G(-200, -200, 10), kNone, kNone, kNone},
     kHerds0,
     kVillages0},
    // 1: three Comps among the rocks of the other three corners.
    {{-200.0f, -200.0f}, {G(-192, 192), G(192, 192), G(192, -192), kNone, kNone}, kHerds1, {}},
    // 2: three Dimes: on the far shores of the western and the south-eastern lakes, and on the
    // low ground of the north-eastern corner past the third lake.
    {{-198.0f, -198.0f},
     {G(-156, 126, 10), G(200, 200, 10), G(157, -151, 10), kNone, kNone},
     kHerds2,
     kVillages2},
    // 3: three Dilos at the forest edges of the other three corners.
    {{200.0f, -200.0f}, {G(-192, -192), G(-192, 192), G(192, 192), kNone, kNone}, kHerds3, {}},
    // 4: a pack of two Raptors in the north-eastern woods, Pterous over the north-western
    // heights and the south-western hills.
    {{205.0f, -180.0f},
     {G(192, 192), G(-192, 192), G(192, 192), G(-192, -192), kNone},
     kHerds4,
     kVillages4},
    // 5: the Anky in the western valley and the north-eastern low ground, a Comp among the
    // north-western rocks.
    {{180.0f, -205.0f}, {G(-192, -105), G(192, 192), G(-192, 192), kNone, kNone}, kHerds5, {}},
    // 6: Dimes basking on the south-eastern hills, the north-western rocks and the shore of the
    // north-eastern lake.
    {{-205.0f, -180.0f},
     {G(192, -192), G(-192, 192), G(60, 188, 10), kNone, kNone},
     kHerds6,
     kVillages6},
    // 7: from the middle of the map: Oviks on the rocky south-west and south-east, Pterous over
    // the north-eastern woods and the north-western heights.
    {{0.0f, 0.0f}, {G(-192, -192), G(192, 192), G(192, -192), G(-192, 192), kNone}, kHerds7, {}},
    // 8: Raptors in the north-east and south-west woods, Trics on the central and the
    // south-eastern plains.
    {{-185.0f, 205.0f},
     {G(192, 192), G(-10, -10), G(-192, -192), G(192, -192), kNone},
     kHerds8,
     {}},
    // 9: the longest hunt, from the west edge: Pterous over the north-western heights and the
    // north-eastern ridge, Dimes basking on the rocky rise south of the middle and on the
    // south-eastern and south-western hills. The nearest ground is always the next leg, and
    // the legs run corner to corner: down across the middle, over to the south-east, up the
    // east side and back across the whole map.
    {{-200.0f, 20.0f},
     {G(10, -85, 10), G(-200, 200, 10), G(195, -200, 10), G(200, 200, 10), G(-200, -200, 10)},
     kHerds9,
     kVillages9},
}};

}  // namespace

const LevelGrounds& GroundsOf(int level_no) {
  return kGrounds[static_cast<size_t>(game::IsLevelNumber(level_no) ? level_no : 0)];
}

bool GroundPlacer::Free(glm::vec2 p, float clearance, Footing footing) const {
  const float limit = OutdoorWorld::kSize * 0.5f - kMapMargin;
  if (std::abs(p.x) > limit || std::abs(p.y) > limit) return false;
  bool in_water = false;
  for (const OutdoorWorld::Lake& lake : lakes_) {
    // The water reaches a little past the lake's radius; its zone a little short of it.
    const float d = glm::length(p - lake.centre);
    if (footing == Footing::kDryLand && d < lake.radius * 1.05f + 3.0f) return false;
    in_water = in_water || d < lake.radius * 0.8f;
  }
  if (footing == Footing::kWater && !in_water) return false;
  for (const glm::vec2& o : obstacles_) {
    if (glm::length(p - o) < clearance) return false;
  }
  for (const glm::vec2& t : taken_) {
    if (glm::length(p - t) < kSpacing) return false;
  }
  return true;
}

Placement GroundPlacer::Place(const Ground& ground, float clearance, Footing footing) {
  Placement placement{ground.centre, random_.Range(0.0f, 360.0f)};
  for (int attempt = 0; attempt < 40; ++attempt) {
    // Uniform over the disc.
    const float r = ground.radius * std::sqrt(random_.Value());
    const float a = random_.Range(0.0f, 6.2831853f);
    const glm::vec2 p = ground.centre + r * glm::vec2(std::cos(a), std::sin(a));
    if (Free(p, clearance, footing)) {
      placement.at = p;
      break;
    }
  }
  taken_.push_back(placement.at);
  return placement;
}

}  // namespace scenes

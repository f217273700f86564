// The levels of the level scene, one record a level: its objective text, time limit, targets
// (for each target tag the creature, its slot in PlayerCollision::Animals and the ground it
// lives in), the share of a creature's life one hit removes, the prey speed given back on
// resume, its carcass row for the eat action, its start point, and the wildlife and villages
// around the hunt. Every other per-level table (the contact handling's slot table, the carcass
// table, the creatures, grounds, herds and villages the level scene builds) is read from here,
// and the checks at the end of this file stop a record that does not fit when compiling.
//
// Every level's content is child number `level_no` of GameManager::Levels; its start point is
// GameManager::PlayerCols[level_no], except level 0, which keeps the character where the scene
// placed it. The k-th target of a level is the creature tagged with the k-th tag of the kill
// record (player_state.h).
//
// A new level is one more record at the end of kLevels, with its herds and villages above it.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "game/creatures/creature_members.h"

namespace game {

inline constexpr int kMaxTargets = 5;

// A round patch of the map (world x, z) that something lives in.
struct Ground {
  glm::vec2 centre{0.0f};
  float radius = 0.0f;  // animals stand anywhere within it
};

// A herd of grazing animals of one kind (a grazer class name), with the "AnimalRunFast" zone
// around its grounds that makes it bolt when the character comes through.
struct Herd {
  const char* kind = nullptr;  // "ZebraCollision", "CrocodileCollision", ...
  Ground ground;
  int count = 0;
};

// A village: a few houses, its people, and the church they run to when they are scared.
struct Village {
  Ground ground;           // where the houses and the people stand
  glm::vec2 church{0.0f};  // the church, at the village's edge
  int men = 0;
  int women = 0;
};

// How many ways a level's hunt can run: each target has this many grounds (two to four of
// them different), and a run's seed picks one way for the whole level, so the route changes
// and a different target is the first one met (GroundIn).
inline constexpr int kGroundVariants = 4;

// One target of a level: the creature its tag stands for, that creature's entry of
// PlayerCollision::Animals, and where it lives: `ground` in the first way the hunt can run,
// `other_grounds` in the others.
struct LevelTarget {
  HuntedField creature = HuntedField::kNone;  // kNone: the tag has no creature in the level
  int slot = -1;
  Ground ground;
  std::array<Ground, kGroundVariants - 1> other_grounds{};
};

// The ground of `target` when the hunt runs its `variant`-th way (0 to kGroundVariants - 1;
// any other number reads as 0).
constexpr const Ground& GroundIn(const LevelTarget& target, int variant) {
  if (variant <= 0 || variant >= kGroundVariants) return target.ground;
  return target.other_grounds[static_cast<size_t>(variant - 1)];
}

// A creature of a level that is not one of its targets: it guards the hunt and cannot be
// killed; it gives chase to a character it notices and gives up and walks home when left far
// enough behind.
//   kPack    hunters that stand together by a target's ground and join a fight there
//   kAmbush  a big hunter lying in the woods beside a leg of the hunt, which notices late and
//            springs
//   kBrute   the same, with a bite twice as hard (the last levels)
//   kDiver   a pterosaur that watches open ground from the sky and dives on a character that
//            crosses it (only in levels whose targets are no pterosaurs)
enum class GuardKind : uint8_t { kPack, kAmbush, kBrute, kDiver };

// Where guards stand, by the way the hunt runs: on `leg` of the route the nearest-first way
// takes (leg 0 from the start point to the first target's ground, leg 1 on to the second ...),
// `along` of the way (0 at its start, 1 at the target's ground), then `aside` units to the left
// of the way (negative: to the right).
struct Guard {
  GuardKind kind = GuardKind::kAmbush;
  int count = 1;  // a pack: 2 or 3
  int leg = 0;
  float along = 0.5f;
  float aside = 0.0f;
  // An escort stands by the leg's target itself, wherever the run placed it in its ground
  // (`along` and `aside` unused), so it joins every fight with that target.
  bool escort = false;
};

// What follows the eat action in a level.
enum class EatThen {
  kLevelWon,        // won at once
  kEatingCarcass,   // the carcass goes 1 s later (EatingCarcass)
  kEatingCarcass1,  // the three-choice carcass routine (EatingCarcass1)
};

// A level's carcass row for the eat action: the index (into PlayerCollision::EatAnimals and
// Animals) for choices 1, 2 and 3 (-1: the level does not offer the choice), or for any choice
// when `any_choice`; `water_index` (when not -1) replaces the index while the player is in water.
struct CarcassRow {
  std::array<int, 3> by_choice{-1, -1, -1};
  bool any_choice = false;
  int water_index = -1;
  EatThen then = EatThen::kLevelWon;
};

struct LevelInfo {
  std::string_view objective{};  // shown on the instruction panel
  float time_limit = 0.0f;       // seconds
  // The targets by tag, "Enemy" first; the used ones come first, the rest are empty.
  std::array<LevelTarget, kMaxTargets> targets{};
  float life_per_hit = 0.0f;  // share of a creature's life bar one hit removes
  float prey_speed = 0.0f;    // agent speed of the targets on resume
  CarcassRow carcass{};       // none: the eat action finds no carcass in the level
  glm::vec2 start{0.0f};      // the start point (level 0: where the scene puts the character)
  bool moves_to_start_point = true;  // false: the character keeps its scene position
  std::span<const Herd> herds{};
  std::span<const Village> villages{};
  std::span<const Guard> guards{};

  // Filled from `targets` (level_detail::Finish): the slots of the used targets, in tag order.
  std::array<int, kMaxTargets> slot_table{};
  int target_count = 0;  // how many targets (and entries of slot_table) the level uses

  constexpr std::span<const int> slots() const {
    return std::span<const int>(slot_table.data(), static_cast<size_t>(target_count));
  }
};

namespace level_detail {

constexpr Ground G(float x, float z, float radius = 16.0f) {
  return {{x, z}, radius};
}

template <size_t N>
constexpr std::array<LevelInfo, N> Finish(std::array<LevelInfo, N> levels) {
  for (LevelInfo& level : levels) {
    level.target_count = 0;
    for (const LevelTarget& target : level.targets) {
      if (target.creature == HuntedField::kNone) break;
      level.slot_table[static_cast<size_t>(level.target_count++)] = target.slot;
    }
  }
  return levels;
}

using F = HuntedField;
using E = EatThen;

// The background life of each level: herds where each kind belongs (crocodiles in the lakes,
// zebras, gazelles and giraffes on the plains, buffalo by the water, gorillas in the woods),
// clear of the targets' grounds and the start point; villages on the long legs of some hunts,
// each with its church on the far side from the way a hunter comes, so that charging through
// scares its people into the church, while going round it costs a few seconds.
inline constexpr Herd kHerds0[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{-165.0f, 35.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
inline constexpr Village kVillages0[] = {
    {{{0.0f, 190.0f}, 12.0f}, {16.0f, 190.0f}, 3, 3},
    {{{0.0f, 0.0f}, 12.0f}, {-11.0f, -11.0f}, 3, 3},
};
inline constexpr Herd kHerds1[] = {
    {"ZebraCollision", {{140.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{60.0f, 143.0f}, 6.0f}, 2},
    {"GorillaCollision1", {{-150.0f, -150.0f}, 10.0f}, 3},
};
inline constexpr Herd kHerds2[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{-165.0f, 35.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
inline constexpr Village kVillages2[] = {
    {{{-35.0f, 155.0f}, 12.0f}, {-19.0f, 158.0f}, 3, 3},
    {{{128.0f, 20.0f}, 12.0f}, {132.0f, 5.0f}, 3, 3},
};
inline constexpr Herd kHerds3[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
inline constexpr Herd kHerds4[] = {
    {"ZebraCollision", {{140.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{60.0f, 143.0f}, 6.0f}, 2},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
inline constexpr Village kVillages4[] = {
    {{{0.0f, 190.0f}, 12.0f}, {-16.0f, 190.0f}, 3, 3},
    {{{-190.0f, 0.0f}, 12.0f}, {-190.0f, -16.0f}, 3, 3},
};
inline constexpr Herd kHerds5[] = {
    {"ZebraCollision", {{30.0f, -140.0f}, 14.0f}, 4},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{140.0f, -100.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{-150.0f, -150.0f}, 10.0f}, 3},
};
inline constexpr Herd kHerds6[] = {
    {"ZebraCollision", {{-60.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{-105.0f, 80.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
inline constexpr Village kVillages6[] = {
    {{{126.0f, -2.0f}, 12.0f}, {131.0f, -17.0f}, 3, 3},
    {{{-190.0f, 0.0f}, 12.0f}, {-189.0f, 16.0f}, 3, 3},
    {{{-66.0f, 185.0f}, 12.0f}, {-50.0f, 185.0f}, 3, 3},
};
inline constexpr Herd kHerds7[] = {
    {"ZebraCollision", {{140.0f, 40.0f}, 14.0f}, 5},
    {"GazelleCollision", {{-100.0f, -40.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{-40.0f, 110.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{95.0f, -150.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{60.0f, 143.0f}, 6.0f}, 2},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
inline constexpr Herd kHerds8[] = {
    {"ZebraCollision", {{30.0f, -140.0f}, 14.0f}, 4},
    {"GazelleCollision", {{60.0f, -60.0f}, 14.0f}, 5},
    {"GiraffeCollision", {{110.0f, -40.0f}, 12.0f}, 3},
    {"BuffaloCollision", {{-165.0f, 35.0f}, 12.0f}, 4},
    {"CrocodileCollision", {{140.0f, -100.0f}, 8.0f}, 3},
    {"GorillaCollision1", {{150.0f, 140.0f}, 10.0f}, 3},
};
inline constexpr Herd kHerds9[] = {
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
inline constexpr Village kVillages9[] = {
    {{{-110.0f, -83.0f}, 12.0f}, {-120.0f, -96.0f}, 3, 3},
    {{{-41.0f, 138.0f}, 12.0f}, {-26.0f, 143.0f}, 3, 3},
    {{{100.0f, -185.0f}, 12.0f}, {111.0f, -197.0f}, 3, 3},
    {{{-55.0f, 30.0f}, 12.0f}, {-44.0f, 19.0f}, 3, 3},
};

// The guards, more and fiercer from level to level: none in the first hunt; an ambush on the
// way from level 1; from level 2 a diving pterosaur over open ground and big hunters lying by
// the targets' grounds, which join a fight there (one in level 2, four in level 9); a pack by
// a target's ground from level 4, three strong from level 6.
using K = GuardKind;
inline constexpr Guard kGuards1[] = {{K::kAmbush, 1, 1, 0.5f, 14.0f}};
inline constexpr Guard kGuards2[] = {{K::kAmbush, 1, 1, 0.5f, 14.0f},
                                     {K::kDiver, 1, 0, 0.55f, 0.0f},
                                     {K::kAmbush, 1, 2, 1.0f, 6.0f}};
inline constexpr Guard kGuards3[] = {{K::kAmbush, 1, 0, 0.6f, 14.0f},
                                     {K::kDiver, 1, 2, 0.5f, 0.0f},
                                     {K::kAmbush, 1, 1, 1.0f, 6.0f},
                                     {K::kAmbush, 1, 2, 1.0f, -6.0f}};
inline constexpr Guard kGuards4[] = {
    {K::kAmbush, 1, 0, 0.6f, 14.0f}, {K::kPack, 2, 1, 1.0f, 8.0f}, {K::kAmbush, 1, 2, 1.0f, 6.0f}};
inline constexpr Guard kGuards5[] = {{K::kAmbush, 1, 0, 0.6f, 14.0f},
                                     {K::kDiver, 1, 1, 0.5f, 0.0f},
                                     {K::kPack, 2, 2, 1.0f, 8.0f},
                                     {K::kAmbush, 1, 1, 1.0f, 6.0f}};
inline constexpr Guard kGuards6[] = {{K::kAmbush, 1, 0, 0.6f, 14.0f},
                                     {K::kDiver, 1, 1, 0.5f, 0.0f},
                                     {K::kPack, 3, 1, 1.0f, 8.0f},
                                     {K::kAmbush, 1, 0, 1.0f, 6.0f},
                                     {K::kAmbush, 1, 2, 1.0f, -6.0f}};
inline constexpr Guard kGuards7[] = {{K::kAmbush, 1, 0, 0.6f, 14.0f},
                                     {K::kPack, 3, 2, 1.0f, 0.0f, true},
                                     {K::kBrute, 1, 0, 1.0f, 0.0f, true},
                                     {K::kBrute, 1, 1, 1.0f, 0.0f, true},
                                     {K::kBrute, 1, 3, 1.0f, 0.0f, true}};
inline constexpr Guard kGuards8[] = {
    {K::kAmbush, 1, 0, 0.6f, 14.0f},     {K::kDiver, 1, 2, 0.5f, 0.0f},
    {K::kPack, 3, 3, 1.0f, 8.0f},        {K::kBrute, 1, 0, 1.0f, 0.0f, true},
    {K::kBrute, 1, 2, 1.0f, 0.0f, true}, {K::kBrute, 1, 3, 1.0f, 0.0f, true}};
inline constexpr Guard kGuards9[] = {
    {K::kAmbush, 1, 0, 0.6f, 14.0f},     {K::kPack, 3, 3, 1.0f, 8.0f},
    {K::kBrute, 1, 0, 1.0f, 0.0f, true}, {K::kBrute, 1, 1, 1.0f, 0.0f, true},
    {K::kBrute, 1, 2, 1.0f, 0.0f, true}, {K::kBrute, 1, 4, 1.0f, 0.0f, true}};

}  // namespace level_detail

// The map, for reading the records: lakes in the west (-120, 90), the south-east (140, -110)
// and the north-east (60, 150); low ground in the south-west and north-east corners and a long
// valley along z = -100 in the west; a ridge running north-south over x = 60 to 140 east of
// the centre; a high corner in the north-west; forest in the north-east corner and along the
// east side; open plains in the middle and the south-east; rocky hills in the south.
//
// Every level's targets have four grounds each, one for each way its hunt can run, among the
// corners, the middles of the edges and the middle of the map, none within 150 units of the
// start, none by a village or in a lake. Each way sends the hunter to a different first target
// (or the same target in another place), and the legs after it cross the map.
//
// Every level spreads its targets over the map, each in a ground that suits its species
// (ankylosaurs in valleys, dimetrodons on lake shores, pterosaurs over ridges, triceratops on
// open plains, raptors and dilophosaurs at forest edges, compies and oviraptors among rocks),
// and starts the character far from them, so a hunt is a journey across the map with the
// minimap and its arrow to find the way. Grounds sit in the corners and by the lakes, so every
// leg of a hunt crosses a good part of the map.
//
// The carcass rows: levels 0, 1, 2 and 5 are won at once by eating (any choice; level 5 takes
// carcass 4 in water and 7 on land); levels 3, 4, 6, 7 and 8 offer choices 1 and 2 and close a
// target a second later; level 9 offers choices 1 to 3.
// clang-format off
inline constexpr auto kLevels = [] {
  using namespace level_detail;
  return Finish(std::array{
    // Level 0.
    LevelInfo{
        .objective = "Attack the 2 Anky and Kill them",
        .time_limit = 180.0f,
        .targets = {{{F::kAnky, 0, G(-45, 105, 12), {G(-170, 0, 12), G(-170, 0, 12), G(-165, -165, 12)}},
                     {F::kAnky1, 1, G(-170, 0, 12), {G(-45, 105, 12), G(-165, -165, 12), G(-170, 0, 12)}}}},
        .life_per_hit = 0.2f,
        .prey_speed = 10.0f,
        .carcass = {{0, 0, 0}, true, -1, E::kLevelWon},
        .start = {-185.0f, 200.0f},
        .moves_to_start_point = false,
        .herds = kHerds0,
        .villages = kVillages0},
    // Level 1.
    LevelInfo{
        .objective = "Attack the 3 Comps that are visible on the map and Kill them All",
        .time_limit = 180.0f,
        .targets = {{{F::kComp, 2, G(0, -170, 16), {G(10, -10, 16), G(95, -45, 16), G(-170, 0, 16)}},
                     {F::kComp1, 3, G(10, -10, 16), {G(0, -170, 16), G(170, -170, 16), G(-45, 105, 16)}},
                     {F::kComp2, 4, G(100, 95, 16), {G(-45, 105, 16), G(0, -170, 16), G(100, 95, 16)}}}},
        .life_per_hit = 0.25f,
        .prey_speed = 10.0f,
        .carcass = {{1, 1, 1}, true, -1, E::kLevelWon},
        .start = {-200.0f, -200.0f},
        .herds = kHerds1,
        .guards = kGuards1},
    // Level 2.
    LevelInfo{
        .objective = "Attack the All Dimes that are visible on the map and Kill them All",
        .time_limit = 180.0f,
        .targets = {{{F::kDime, 5, G(0, -170, 12), {G(10, -10, 12), G(95, -45, 12), G(-170, 0, 12)}},
                     {F::kDime1, 6, G(10, -10, 12), {G(0, -170, 12), G(170, -170, 12), G(10, -10, 12)}},
                     {F::kDime2, 7, G(100, 95, 12), {G(100, 95, 12), G(0, -170, 12), G(100, 95, 12)}}}},
        .life_per_hit = 0.2f,
        .prey_speed = 10.0f,
        .carcass = {{2, 2, 2}, true, -1, E::kLevelWon},
        .start = {-198.0f, -198.0f},
        .herds = kHerds2,
        .villages = kVillages2,
        .guards = kGuards2},
    // Level 3.
    LevelInfo{
        .objective = "Attack the All Dile that are visible on the map and Kill them All",
        .time_limit = 180.0f,
        .targets = {{{F::kDilo, 8, G(95, -45, 16), {G(0, -170, 16), G(100, 95, 16), G(0, -170, 16)}},
                     {F::kDilo1, 9, G(0, -170, 16), {G(95, -45, 16), G(0, 168, 16), G(-95, -95, 16)}},
                     {F::kDilo2, 10, G(-95, -95, 16), {G(-165, -165, 16), G(95, -45, 16), G(-170, 0, 16)}}}},
        .life_per_hit = 0.2f,
        .prey_speed = 12.0f,
        .carcass = {{3, 4, -1}, false, -1, E::kEatingCarcass},
        .start = {200.0f, -200.0f},
        .herds = kHerds3,
        .guards = kGuards3},
    // Level 4.
    LevelInfo{
        .objective = "Attack the All Raptors and Pterous that are visible on the map and Kill them All",
        .time_limit = 240.0f,
        .targets = {{{F::kRaptor, 11, G(95, -45, 16), {G(0, -170, 16), G(100, 95, 16), G(170, 0, 16)}},
                     {F::kPtera, 12, G(0, -170, 16), {G(95, -45, 16), G(-95, -95, 16), G(10, -10, 16)}},
                     {F::kRaptor1, 13, G(95, -45, 16), {G(0, -170, 16), G(100, 95, 16), G(170, 0, 16)}},
                     {F::kPtera1, 14, G(-95, -95, 16), {G(-165, -165, 16), G(95, -45, 16), G(-45, 105, 16)}}}},
        .life_per_hit = 0.2f,
        .prey_speed = 12.0f,
        .carcass = {{5, 6, -1}, false, -1, E::kEatingCarcass},
        .start = {205.0f, -180.0f},
        .herds = kHerds4,
        .villages = kVillages4,
        .guards = kGuards4},
    // Level 5.
    LevelInfo{
        .objective = "Attack the 2 Anky and 1 Comps that are visible on the map and Kill them All",
        .time_limit = 180.0f,
        .targets = {{{F::kAnky, 15, G(95, -45, 16), {G(100, 95, 16), G(100, 95, 16), G(0, -170, 16)}},
                     {F::kAnky1, 16, G(100, 95, 16), {G(95, -45, 16), G(0, 168, 16), G(-95, -95, 16)}},
                     {F::kComp2, 17, G(0, 168, 16), {G(0, 168, 16), G(95, -45, 16), G(-170, 0, 16)}}}},
        .life_per_hit = 0.25f,
        .prey_speed = 10.0f,
        .carcass = {{7, 7, 7}, true, 4, E::kLevelWon},
        .start = {180.0f, -205.0f},
        .herds = kHerds5,
        .guards = kGuards5},
    // Level 6.
    LevelInfo{
        .objective = "Attack the All Dimes that are visible on the map and Kill them All",
        .time_limit = 210.0f,
        .targets = {{{F::kDime, 18, G(0, -170, 14), {G(100, 95, 14), G(10, -10, 14), G(10, -10, 14)}},
                     {F::kDime1, 19, G(100, 95, 14), {G(0, -170, 14), G(-45, 105, 14), G(100, 95, 14)}},
                     {F::kDime2, 20, G(10, -10, 14), {G(10, -10, 14), G(0, -170, 14), G(-45, 105, 14)}}}},
        .life_per_hit = 0.2f,
        .prey_speed = 10.0f,
        .carcass = {{8, 9, -1}, false, -1, E::kEatingCarcass},
        .start = {-205.0f, -180.0f},
        .herds = kHerds6,
        .villages = kVillages6,
        .guards = kGuards6},
    // Level 7. It starts in the middle of the map: each way sweeps four neighbouring spots round
    // the rim, its first spot a little nearer the middle than the others so that it is plainly
    // the nearest, and no leg crosses the map.
    LevelInfo{
        .objective = "Attack the All Ovik and Pterous that are visible on the map and Kill them All",
        .time_limit = 240.0f,
        .targets = {{{F::kOvi, 21, G(0, 155, 16), {G(170, -170, 16), G(-195, 0, 16), G(0, 195, 16)}},
                     {F::kPtera, 22, G(165, 165, 16), {G(155, 0, 16), G(-165, 170, 16), G(165, 165, 16)}},
                     {F::kOvi1, 23, G(195, 0, 16), {G(-165, -165, 16), G(0, -155, 16), G(-165, 170, 16)}},
                     {F::kPtera1, 24, G(170, -170, 16), {G(0, -195, 16), G(-165, -165, 16), G(-155, 0, 16)}}}},
        .life_per_hit = 0.2f,
        .prey_speed = 12.0f,
        .carcass = {{10, 11, -1}, false, -1, E::kEatingCarcass},
        .start = {0.0f, 0.0f},
        .herds = kHerds7,
        .guards = kGuards7},
    // Level 8.
    LevelInfo{
        .objective = "Attack the All Raptors and Trics that are visible on the map and Kill them All",
        .time_limit = 240.0f,
        .targets = {{{F::kRaptor, 25, G(-45, 105, 16), {G(10, -10, 16), G(100, 95, 16), G(10, -10, 16)}},
                     {F::kTric, 26, G(10, -10, 16), {G(-45, 105, 16), G(10, -10, 16), G(100, 95, 16)}},
                     {F::kRaptor1, 27, G(100, 95, 16), {G(-95, -95, 16), G(0, 168, 16), G(195, 0, 16)}},
                     {F::kTric1, 28, G(195, 0, 16), {G(0, -170, 16), G(0, -170, 16), G(-45, 105, 16)}}}},
        .life_per_hit = 0.2f,
        .prey_speed = 12.0f,
        .carcass = {{12, 13, -1}, false, -1, E::kEatingCarcass},
        .start = {-185.0f, 205.0f},
        .herds = kHerds8,
        .guards = kGuards8},
    // Level 9.
    LevelInfo{
        .objective = "Attack the All Dimes and Pterous that are visible on the map and Kill them All",
        .time_limit = 300.0f,
        .targets = {{{F::kDime, 29, G(-165, 170, 12), {G(100, 95, 12), G(10, -10, 12), G(100, 95, 12)}},
                     {F::kPtera, 30, G(100, 95, 12), {G(-165, 170, 12), G(0, -170, 12), G(95, -45, 12)}},
                     {F::kDime1, 31, G(95, -45, 12), {G(10, -10, 12), G(-165, 170, 12), G(0, -170, 12)}},
                     {F::kPtera1, 32, G(0, -170, 12), {G(0, -170, 12), G(170, -170, 12), G(-165, 170, 12)}},
                     {F::kDime2, 33, G(-165, -165, 12), {G(170, -170, 12), G(170, 0, 12), G(170, -170, 12)}}}},
        .life_per_hit = 0.25f,
        .prey_speed = 12.0f,
        .carcass = {{14, 15, 16}, false, -1, E::kEatingCarcass1},
        .start = {-200.0f, 20.0f},
        .herds = kHerds9,
        .villages = kVillages9,
        .guards = kGuards9},
  });
}();
// clang-format on

inline constexpr int kLevelCount = static_cast<int>(kLevels.size());

// True for 0 to kLevelCount - 1.
constexpr bool IsLevelNumber(int level_no) {
  return level_no >= 0 && level_no < kLevelCount;
}

// The level of that number. A number outside the table (an older or damaged store) gives
// level 0, so nothing ever indexes past the tables.
const LevelInfo& LevelOf(int level_no);

// The whole table, by level number.
std::span<const LevelInfo, kLevelCount> Levels();

// --- The checks every record must pass --------------------------------------------------------
// Each finds the first level that breaks its rule (-1: none), so a failing check's message
// names the level: "the comparison reduces to '(10 == -1)'" is the eleventh record.
namespace level_detail {

// How many targets the levels have together: one slot of PlayerCollision::Animals each.
consteval int AnimalSlots() {
  int n = 0;
  for (const LevelInfo& level : kLevels) n += level.target_count;
  return n;
}

// Targets: at least one; the used ones first; each a creature in a ground of its own size.
consteval int FirstLevelWithBadTargets() {
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelInfo& level = kLevels[static_cast<size_t>(l)];
    if (level.target_count < 1) return l;
    for (int k = 0; k < kMaxTargets; ++k) {
      const LevelTarget& t = level.targets[static_cast<size_t>(k)];
      const bool used = k < level.target_count;
      if (used != (t.creature != HuntedField::kNone)) return l;
      if (used && t.ground.radius <= 0.0f) return l;
    }
  }
  return -1;
}

// Slots: every level's targets have their own, and together they number 0 to AnimalSlots()-1.
consteval int FirstLevelWithBadSlots() {
  std::array<int, 64> owner{};
  owner.fill(-1);
  if (AnimalSlots() > static_cast<int>(owner.size())) return kLevelCount - 1;
  for (int l = 0; l < kLevelCount; ++l) {
    for (int slot : kLevels[static_cast<size_t>(l)].slots()) {
      if (slot < 0 || slot >= AnimalSlots() || owner[static_cast<size_t>(slot)] >= 0) return l;
      owner[static_cast<size_t>(slot)] = l;
    }
  }
  return -1;
}

// Numbers: a countdown, a share of the life bar, a prey speed and an objective to show.
consteval int FirstLevelWithBadNumbers() {
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelInfo& level = kLevels[static_cast<size_t>(l)];
    if (level.objective.empty() || level.time_limit <= 0.0f || level.prey_speed <= 0.0f ||
        level.life_per_hit <= 0.0f || level.life_per_hit > 1.0f) {
      return l;
    }
  }
  return -1;
}

// Carcass rows: every index is an entry of Animals and EatAnimals, or -1 where the level
// offers no carcass for the choice.
consteval int FirstLevelWithBadCarcass() {
  for (int l = 0; l < kLevelCount; ++l) {
    const CarcassRow& row = kLevels[static_cast<size_t>(l)].carcass;
    for (int index : row.by_choice) {
      if (index < -1 || index >= AnimalSlots()) return l;
    }
    if (row.water_index < -1 || row.water_index >= AnimalSlots()) return l;
  }
  return -1;
}

// Wildlife and villages: a kind and a head count for every herd, people in every village.
consteval int FirstLevelWithBadWildlife() {
  for (int l = 0; l < kLevelCount; ++l) {
    const LevelInfo& level = kLevels[static_cast<size_t>(l)];
    for (const Herd& herd : level.herds) {
      if (herd.kind == nullptr || herd.count <= 0 || herd.ground.radius <= 0.0f) return l;
    }
    for (const Village& village : level.villages) {
      if (village.ground.radius <= 0.0f || village.men + village.women <= 0) return l;
    }
  }
  return -1;
}

}  // namespace level_detail

static_assert(kLevelCount >= 1, "the level table has no record");
static_assert(level_detail::FirstLevelWithBadTargets() == -1,
              "this level's targets: at least one, the used ones first, each with a creature "
              "and a ground");
static_assert(level_detail::FirstLevelWithBadSlots() == -1,
              "this level's slots: each target its own entry of Animals, numbered 0, 1, 2, ... "
              "across the levels");
static_assert(level_detail::FirstLevelWithBadNumbers() == -1,
              "this level's objective, time limit, prey speed or life per hit is missing");
static_assert(level_detail::FirstLevelWithBadCarcass() == -1,
              "this level's carcass row names an entry outside Animals");
static_assert(level_detail::FirstLevelWithBadWildlife() == -1,
              "this level has a herd without a kind or a head count, or an empty village");

// How many creature slots (PlayerCollision::Animals entries) the levels use together.
inline constexpr int kLevelAnimalSlots = level_detail::AnimalSlots();

}  // namespace game

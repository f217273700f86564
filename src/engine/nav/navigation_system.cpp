/*
 * Turns a scene's static geometry into a Detour navigation mesh and steers agents over it with a
 * Detour crowd. Build gets tiles from memory, disk or a fresh build, makes the mesh, then a query
 * on it, then a crowd filled with the registered agents. In each frame BeforeFrameSteps lets
 * waiting agents join, advances the crowd, copies feet positions back to the scene objects and
 * pushes agents and movement controllers apart. An agent's crowd_index_ is valid only for the
 * current crowd and is -1 while it waits outside; written_position_ tells the system's own moves
 * from those of other code.
 */
#include "engine/nav/navigation_system.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "engine/core/disk_cache.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/physics/movement_controller.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
// Capacity starts here and doubles until the agents fit: 65 agents get a crowd of 128.
constexpr int kSmallestCrowd = 64;
// A fifth distinct input pushes out the tiles that were added first.
constexpr size_t kCachedMeshes = 4;
constexpr const char* kCacheKind = "navmesh";

// Tiles built before, by input hash; they outlive scenes so a reload does not rebuild.
struct MeshCache {
  // Guards both containers, which must change together: each hash in one is also in the other.
  std::mutex mutex;
  std::map<uint64_t, std::shared_ptr<const nav_build::Tiles>> meshes;
  // Order of insertion, not of use: a hit does not move its hash to the back.
  std::deque<uint64_t> order;  // oldest first
};

MeshCache& Cache() {
  static MeshCache cache;
  return cache;
}

// The returned pointer shares ownership, so tiles evicted during a build stay alive until that
// build lets go of them.
std::shared_ptr<const nav_build::Tiles> FromMemory(uint64_t hash) {
  MeshCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto it = cache.meshes.find(hash);
  return it != cache.meshes.end() ? it->second : nullptr;
}

void KeepInMemory(uint64_t hash, std::shared_ptr<const nav_build::Tiles> tiles) {
  MeshCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // A hash already present keeps its old tiles and is not queued again; a duplicate in the queue
  // would make one mesh count twice against the limit.
  if (cache.meshes.emplace(hash, std::move(tiles)).second) cache.order.push_back(hash);
  while (cache.order.size() > kCachedMeshes) {
    cache.meshes.erase(cache.order.front());
    cache.order.pop_front();
  }
}

glm::vec3 Vec(const float* v) {
  return glm::vec3(v[0], v[1], v[2]);
}

}  // namespace

// Detour allocates these objects itself, so they must go back through its own free functions
// rather than delete.
void NavigationSystem::MeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}
void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
  dtFreeCrowd(crowd);
}

NavigationSystem::NavigationSystem(Scene& scene) : scene_(scene) {}

// Agents can outlive the system, so each one loses its pointer to it and its crowd index here. The
// crowd, query and mesh are freed by their own deleters.
NavigationSystem::~NavigationSystem() {
  for (NavAgent* agent : agents_) {
    agent->crowd_index_ = -1;
    agent->requested_ = false;
    agent->system_ = nullptr;
    agent->live_ = false;
  }
  agents_.clear();
}

// Empties the memory cache shared by all scenes. Files in the disk cache stay, and meshes in use
// keep their own copies of the tile data.
void NavigationSystem::ClearCache() {
  MeshCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.meshes.clear();
  cache.order.clear();
}

// The old mesh is dropped before anything else, so a false return leaves no mesh rather than the
// previous one. Agents stay registered throughout and wait outside the crowd until a later build
// succeeds.
bool NavigationSystem::Build(const NavBuildSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  settings_ = settings;
  stats_ = NavBuildStats{};
  // Agents leave the old crowd, which goes with the old mesh.
  for (NavAgent* agent : agents_) {
    agent->crowd_index_ = -1;
    agent->requested_ = false;
  }
  in_crowd_ = 0;
  // Torn down in reverse order of dependence: the crowd and the query both hold pointers to the
  // mesh, so the mesh goes last.
  crowd_.reset();
  query_.reset();
  mesh_.reset();
  // Lets the new crowd be sized afresh. crowd_radius_ is not reset, so it carries over to the next
  // crowd.
  capacity_ = 0;

  const nav_build::Input input = nav_build::Gather(scene_, settings);
  if (input.empty()) return false;
  stats_.input_triangles = static_cast<int>(input.triangles.size() / 3);
  stats_.terrain_cells = input.terrain_cells();
  stats_.input_hash = nav_build::Hash(input, settings);

  // Memory first, then the disk cache, then a build. Tiles from the disk that Detour does not
  // take are dropped and built afresh.
  std::shared_ptr<const nav_build::Tiles> tiles;
  // With use_cache off neither cache is read or written, but the hash and the key still go into
  // the stats.
  if (settings.use_cache) tiles = FromMemory(stats_.input_hash);
  if (tiles && !MakeMesh(*tiles)) return false;
  stats_.from_cache = tiles != nullptr;
  DiskCache* disk = settings.use_cache ? scene_.engine().services().cache : nullptr;
  // The file version is mixed into the key, so raising it makes old files miss. The memory cache
  // needs no version, as its tiles were made by this same run.
  const uint64_t disk_key =
      HashBytes(&nav_build::kFileVersion, sizeof nav_build::kFileVersion, stats_.input_hash);
  stats_.cache_key = disk_key;
  if (!tiles && disk != nullptr) {
    // Checked before Detour sees it; and should Detour die on it all the same, the next start
    // sets the file aside.
    const DiskCache::Loading loading(*disk, kCacheKind, disk_key);
    if (auto bytes = disk->Read(kCacheKind, disk_key)) {
      auto decoded = std::make_shared<nav_build::Tiles>();
      // Decoding has to pass before Detour is given the tiles. When both succeed mesh_ is already
      // set, and the later MakeMesh is skipped; when either fails, tiles stays null and a fresh
      // build follows.
      if (nav_build::DecodeTiles(*bytes, decoded.get()) && MakeMesh(*decoded)) {
        tiles = decoded;
        stats_.from_cache = stats_.from_disk = true;
        KeepInMemory(stats_.input_hash, tiles);
      }
    }
  }
  if (!tiles) {
    auto built = std::make_shared<nav_build::Tiles>();
    if (!nav_build::Build(input, settings, built.get())) return false;
    tiles = built;
    if (settings.use_cache) KeepInMemory(stats_.input_hash, tiles);
    // Also replaces a file that was just read but refused, since that case ends up here under the
    // same key.
    if (disk != nullptr) disk->Write(kCacheKind, disk_key, nav_build::EncodeTiles(*tiles));
  }
  if (!mesh_ && !MakeMesh(*tiles)) return false;  // a fresh build
  stats_.polygons = tiles->polygons;
  query_.reset(dtAllocNavMeshQuery());
  // On failure the mesh goes too, so that a missing query_ and a missing mesh_ go together for the
  // other methods.
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
    query_.reset();
    mesh_.reset();
    return false;
  }
  float radius = settings.agent_radius;
  // The crowd must suit its widest agent: with a setting of 0.5 and agents of 0.4 and 1.2, it is
  // asked for 1.2.
  for (NavAgent* agent : agents_) radius = std::max(radius, agent->radius);
  // Comes after the query is ready, because placing an agent looks up its polygon through query_.
  MakeCrowd(static_cast<int>(agents_.size()), radius);
  stats_.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return true;
}

// Replaces mesh_ with one made from the tiles, or leaves it null when Detour refuses any of them.
// The tile count restarts here, as an earlier attempt on disk tiles may have left a partial one.
bool NavigationSystem::MakeMesh(const nav_build::Tiles& tiles) {
  mesh_.reset(dtAllocNavMesh());
  stats_.tiles = 0;
  if (!mesh_ || dtStatusFailed(mesh_->init(&tiles.params))) {
    mesh_.reset();
    return false;
  }
  for (const auto& blob : tiles.data) {
    // Detour patches tile data in place: every mesh gets its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
    if (data == nullptr) {
      mesh_.reset();
      return false;
    }
    std::memcpy(data, blob.data(), blob.size());
    // DT_TILE_FREE_DATA hands the copy to the mesh only if the tile is added. On failure it is
    // still ours and must be freed here; tiles added earlier are freed with the mesh.
    if (dtStatusFailed(
            mesh_->addTile(data, static_cast<int>(blob.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      mesh_.reset();
      return false;
    }
    ++stats_.tiles;
  }
  return true;
}

// Snaps a point to the closest polygon within a box reaching half_extents to each side. On a miss,
// or before a mesh is built, it returns false and leaves both outputs untouched.
bool NavigationSystem::NearestPoly(const glm::vec3& point, const glm::vec3& half_extents,
                                   unsigned int* poly, glm::vec3* nearest) const {
  if (!query_) return false;
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float found[3] = {point.x, point.y, point.z};
  const float p[3] = {point.x, point.y, point.z};
  const float extents[3] = {half_extents.x, half_extents.y, half_extents.z};
  // Succeeds with polygon 0 when nothing is near: that is a miss.
  if (dtStatusFailed(query_->findNearestPoly(p, extents, &filter, &ref, found)) || ref == 0) {
    return false;
  }
  *poly = ref;
  *nearest = Vec(found);
  return true;
}

bool NavigationSystem::FindNearestPoint(const glm::vec3& point, glm::vec3* nearest,
                                        const glm::vec3& half_extents) const {
  unsigned int poly = 0;
  glm::vec3 found;
  if (!NearestPoly(point, half_extents, &poly, &found)) return false;
  // Callers that only ask whether there is mesh nearby may pass null.
  if (nearest != nullptr) *nearest = found;
  return true;
}

// Snaps both ends to the mesh and searches for a path between their polygons. It is true only if
// the path really ends on the target's polygon, so two separate islands give false.
bool NavigationSystem::Connected(const glm::vec3& from, const glm::vec3& to,
                                 const glm::vec3& half_extents) const {
  unsigned int start = 0;
  unsigned int end = 0;
  glm::vec3 a;
  glm::vec3 b;
  if (!NearestPoly(from, half_extents, &start, &a) || !NearestPoly(to, half_extents, &end, &b)) {
    return false;
  }
  // A query of its own with room to search the whole mesh, so a long way is not cut short.
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh_.get(), 65535))) return false;
  dtQueryFilter filter;
  std::vector<dtPolyRef> path(8192);
  int count = 0;
  const float pa[3] = {a.x, a.y, a.z};
  const float pb[3] = {b.x, b.y, b.z};
  const dtStatus status = query->findPath(start, end, pa, pb, &filter, path.data(), &count,
                                          static_cast<int>(path.size()));
  // Detour reports success even when it only got part of the way, so the partial flag is checked.
  // The last polygon is compared as well, since a path of more than 8192 polygons is cut to fit
  // the array.
  return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 &&
         path[static_cast<size_t>(count - 1)] == end;
}

// A Detour crowd's capacity and largest radius are fixed when it is initialised, so growing means
// making a new one and placing the registered agents again. Old indices are wiped first, as they
// mean nothing in the new crowd.
void NavigationSystem::MakeCrowd(int agents, float radius) {
  for (NavAgent* agent : agents_) {
    agent->crowd_index_ = -1;
    agent->requested_ = false;
  }
  in_crowd_ = 0;
  crowd_.reset();
  if (!mesh_) return;
  // Doubles from the present size and does not shrink: at 64, a request for 150 goes through 128
  // to 256.
  int capacity = std::max(kSmallestCrowd, capacity_);
  while (capacity < agents) capacity *= 2;
  capacity_ = capacity;
  // Keeps the largest radius asked for so far, with a floor of 1, so that small differences
  // between agents do not force a rebuild.
  crowd_radius_ = std::max({radius, crowd_radius_, 1.0f});
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity_, crowd_radius_, mesh_.get())) {
    crowd_.reset();
    capacity_ = 0;
    return;
  }
  // Cheap avoidance: a few samples, good enough for creatures in the open.
  dtObstacleAvoidanceParams avoidance;
  // Starts from the crowd's own set 0 so the fields not named below keep their values. ParamsOf
  // gives agents type 0, so the change reaches them all.
  std::memcpy(&avoidance, crowd_->getObstacleAvoidanceParams(0), sizeof avoidance);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  for (NavAgent* agent : agents_) {
    // The crowd works with feet on the mesh, while the object's origin sits base_offset above
    // them: an object at height 2.9 with an offset of 0.9 has its feet at 2.0.
    PlaceAgent(agent, agent->object().position() - glm::vec3(0.0f, agent->base_offset, 0.0f));
  }
}

void NavigationSystem::AddAgent(NavAgent* agent) {
  // Registered before it is placed, because placing may rebuild the crowd, which fills it from
  // this list. If no mesh is in reach the agent stays listed and BeforeFrameSteps tries again.
  agents_.push_back(agent);
  PlaceAgent(agent, agent->object().position() - glm::vec3(0.0f, agent->base_offset, 0.0f));
}

void NavigationSystem::RemoveAgent(NavAgent* agent) {
  TakeOutOfCrowd(agent);
  std::erase(agents_, agent);
}

// Does nothing to the destination or the resolved target, so an agent that is placed again resumes
// its way through RequestTarget.
void NavigationSystem::TakeOutOfCrowd(NavAgent* agent) {
  if (agent->crowd_index_ >= 0 && crowd_) {
    crowd_->resetMoveTarget(agent->crowd_index_);
    crowd_->removeAgent(agent->crowd_index_);
  }
  if (agent->crowd_index_ >= 0) --in_crowd_;
  agent->crowd_index_ = -1;
  agent->requested_ = false;
}

namespace {
dtCrowdAgentParams ParamsOf(const NavAgent& agent) {
  dtCrowdAgentParams p{};
  p.radius = std::max(agent.radius, 0.05f);
  p.height = std::max(agent.height, 0.1f);
  p.maxAcceleration = std::max(agent.acceleration(), 0.0f);
  p.maxSpeed = std::max(agent.speed(), 0.0f);
  // Both ranges scale with the body: a radius of 0.4 looks 3.2 ahead for neighbours and 12 along
  // the path for shortcuts.
  p.collisionQueryRange = p.radius * 8.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  // Avoidance but no separation: separation pushes resting neighbours off their goals.
  p.separationWeight = 0.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}
}  // namespace

// Takes the position of the feet and returns whether the agent is now in the crowd. The object is
// moved onto the mesh point found, and a pending destination is requested at once.
bool NavigationSystem::PlaceAgent(NavAgent* agent, const glm::vec3& position) {
  if (!crowd_ || !query_) return false;
  if (in_crowd_ >= capacity_ || agent->radius > crowd_radius_) {
    // Grows the crowd and places everyone, this agent included.
    MakeCrowd(std::max(capacity_ * 2, in_crowd_ + 1), std::max(agent->radius, crowd_radius_));
    // The agent was placed by the rebuild, if it could be, so adding it again here would put it in
    // twice.
    return agent->crowd_index_ >= 0;
  }
  unsigned int poly = 0;
  glm::vec3 feet;
  // Half extents that grow with the body: a radius of 0.5 and a height of 2 search 2 to each side
  // and 4 up and down.
  const glm::vec3 reach(agent->radius * 2.0f + 1.0f, agent->height + 2.0f,
                        agent->radius * 2.0f + 1.0f);
  if (!NearestPoly(position, reach, &poly, &feet)) return false;
  const dtCrowdAgentParams params = ParamsOf(*agent);
  const float at[3] = {feet.x, feet.y, feet.z};
  const int index = crowd_->addAgent(at, &params);
  if (index < 0) return false;
  agent->crowd_index_ = index;
  ++in_crowd_;
  agent->requested_ = false;
  SceneObject& o = agent->object();
  o.set_position(feet + glm::vec3(0.0f, agent->base_offset, 0.0f));
  // Read back from the object after the write, so BeforeFrameSteps compares against what the
  // object really holds and does not take this move for someone else's.
  agent->written_position_ = o.position();
  RequestTarget(agent);
  return true;
}

// Brings the crowd's move target in line with the agent's destination and stopped state. Agents
// outside the crowd are skipped; PlaceAgent calls this again when they join.
void NavigationSystem::RequestTarget(NavAgent* agent) {
  if (agent->crowd_index_ < 0 || !crowd_) return;
  if (agent->has_destination_ && !agent->target_valid_) {
    // Resolve a destination that was set before the mesh was there.
    unsigned int poly = 0;
    glm::vec3 target;
    // The wide box is searched only when the narrow one holds no polygon. If both miss,
    // target_valid_ stays false and the next call looks again.
    if (NearestPoly(agent->destination_, glm::vec3(2.0f, 4.0f, 2.0f), &poly, &target) ||
        NearestPoly(agent->destination_, glm::vec3(12.0f, 24.0f, 12.0f), &poly, &target)) {
      agent->target_valid_ = true;
      agent->target_poly_ = poly;
      agent->target_ = target;
    }
  }
  const bool go = agent->has_destination_ && agent->target_valid_ && !agent->stopped_;
  if (!go) {
    if (agent->requested_) crowd_->resetMoveTarget(agent->crowd_index_);
    agent->requested_ = false;
    return;
  }
  const float target[3] = {agent->target_.x, agent->target_.y, agent->target_.z};
  agent->requested_ = crowd_->requestMoveTarget(agent->crowd_index_, agent->target_poly_, target);
  // Remembers where the path was planned to. SlideTarget moves target_ but not this, so many small
  // slides add up against the same limit.
  agent->planned_ = agent->target_;
  agent->arrived_ = false;
}

// An agent outside the crowd needs nothing here, since PlaceAgent reads its parameters when it
// joins.
void NavigationSystem::PushParameters(NavAgent* agent) {
  if (agent->crowd_index_ < 0 || !crowd_) return;
  if (agent->radius > crowd_radius_) {
    // The rebuild places the agents with fresh parameters, and this agent's index may have
    // changed, so there is nothing left to update.
    MakeCrowd(static_cast<int>(agents_.size()), agent->radius);
    return;
  }
  const dtCrowdAgentParams params = ParamsOf(*agent);
  crowd_->updateAgentParameters(agent->crowd_index_, &params);
}

// Follows a destination that moved a little by shifting the end of the existing path, without a
// new search. False means the shift was not accepted and a path has to be requested instead.
bool NavigationSystem::SlideTarget(NavAgent* agent, const glm::vec3& destination) {
  if (!agent->requested_ || !agent->target_valid_ || agent->stopped_ || agent->crowd_index_ < 0 ||
      !crowd_ || !query_) {
    return false;
  }
  dtCrowdAgent* crowd_agent = crowd_->getEditableAgent(agent->crowd_index_);
  // Only a finished path can be shifted; while one is still being planned, the corridor does not
  // yet lead to the target.
  if (crowd_agent == nullptr || crowd_agent->state != DT_CROWDAGENT_STATE_WALKING ||
      crowd_agent->targetState != DT_CROWDAGENT_TARGET_VALID) {
    return false;
  }
  const float to_go = glm::distance(Vec(crowd_agent->npos), destination);
  const float moved = glm::distance(destination, agent->planned_);
  // The allowed drift shrinks near the goal, where a stale path shows most: with 10 to go and a
  // replan_distance of 5 the limit is 3, and with 0 to go it is 0.5.
  if (moved > std::min(std::max(agent->replan_distance, 0.0f), 0.25f * to_go + 0.5f)) {
    return false;
  }
  const float wanted[3] = {destination.x, destination.y, destination.z};
  dtQueryFilter filter;
  if (!crowd_agent->corridor.moveTargetPosition(wanted, query_.get(), &filter)) return false;
  const glm::vec3 end = Vec(crowd_agent->corridor.getTarget());
  // Something in the way (the mesh ends between): the path must be planned again.
  if (glm::distance(glm::vec2(end.x, end.z), glm::vec2(destination.x, destination.z)) > 0.5f) {
    return false;
  }
  // The crowd keeps its own copy of the target beside the corridor's; both must agree, or it would
  // go on working with the old one.
  std::memcpy(crowd_agent->targetPos, crowd_agent->corridor.getTarget(),
              sizeof crowd_agent->targetPos);
  crowd_agent->targetRef = crowd_agent->corridor.getLastPoly();
  agent->target_ = end;
  agent->target_poly_ = crowd_agent->targetRef;
  agent->arrived_ = false;
  return true;
}

// Moves the agent along the mesh surface and returns how far it really went, which is less than
// the offset at an edge. It returns zero when the agent is not walking on the mesh.
glm::vec3 NavigationSystem::NudgeAgent(NavAgent* agent, const glm::vec3& offset) {
  if (agent->crowd_index_ < 0 || !crowd_ || !query_) return glm::vec3(0.0f);
  dtCrowdAgent* crowd_agent = crowd_->getEditableAgent(agent->crowd_index_);
  if (crowd_agent == nullptr || crowd_agent->state != DT_CROWDAGENT_STATE_WALKING) {
    return glm::vec3(0.0f);
  }
  const glm::vec3 from = Vec(crowd_agent->npos);
  const glm::vec3 wanted = from + offset;
  const float to[3] = {wanted.x, wanted.y, wanted.z};
  dtQueryFilter filter;
  if (!crowd_agent->corridor.movePosition(to, query_.get(), &filter)) return glm::vec3(0.0f);
  const float* at = crowd_agent->corridor.getPos();
  // The crowd steers from npos, not from the corridor, so the new position has to be copied there
  // or the next update would start from the old spot.
  std::memcpy(crowd_agent->npos, at, sizeof crowd_agent->npos);
  const glm::vec3 moved = Vec(at) - from;
  SceneObject& o = agent->object();
  o.set_position(Vec(at) + glm::vec3(0.0f, agent->base_offset, 0.0f));
  agent->written_position_ = o.position();
  return moved;
}

namespace {
// A capsule moving towards a body faster than this (metres per second) presses into it.
constexpr float kPressingSpeed = 0.5f;
}  // namespace

// Treats both bodies as circles on the ground plane and resolves each overlap by moving the agent,
// the capsule or both. Pairs whose heights do not overlap are skipped.
void NavigationSystem::KeepAgentsClearOfControllers() {
  if (!crowd_) return;
  const PhysicsWorld* physics = scene_.FindSystem<PhysicsWorld>();
  if (physics == nullptr || physics->controllers().empty()) return;
  // Capsules step back after the loops: a move reports hits, and their handlers may stop
  // agents or controllers.
  std::vector<std::pair<Ref<MovementController>, glm::vec3>> step_backs;
  for (MovementController* controller : physics->controllers()) {
    if (!controller->is_active_and_enabled()) continue;
    const glm::vec3 centre = controller->world_center();
    const float half = controller->half_height();
    for (NavAgent* agent : agents_) {
      if (!agent->solid || agent->crowd_index_ < 0) continue;
      // The agent's body stands on its object's origin, `height` tall.
      const glm::vec3 base = agent->object().position();
      // A capsule centred at 1.0 with a half height of 0.9 spans 0.1 to 1.9, so an agent standing
      // at 2.0 is passed over.
      if (base.y > centre.y + half || base.y + agent->height < centre.y - half) continue;
      glm::vec2 apart(base.x - centre.x, base.z - centre.z);
      const float distance = glm::length(apart);
      float extent = agent->radius;
      if (agent->front_reach > agent->radius && distance > 1e-4f) {
        const glm::vec3 f = agent->object().forward();
        const glm::vec2 forward(f.x, f.z);
        // Cosine of the angle between the agent's facing and the direction to the capsule: 1
        // straight ahead, 0 or less from the side or behind.
        const float ahead = glm::length(forward) > 1e-4f
                                ? glm::dot(glm::normalize(forward), -apart / distance)
                                : 0.0f;
        // Lengthens the body only towards its front: with a radius of 0.5, a front_reach of 1.5
        // and a cosine of 0.5 the extent is 1.0.
        extent += (agent->front_reach - agent->radius) * std::max(ahead, 0.0f);
      }
      const float reach = controller->radius + extent + std::max(agent->clearance, 0.0f);
      if (distance >= reach) continue;
      // Straight on top of each other: push out to the side the controller is not going.
      glm::vec2 away = distance > 1e-4f ? apart / distance : glm::vec2(1.0f, 0.0f);
      if (distance <= 1e-4f) {
        const glm::vec3 v = controller->velocity();
        if (glm::length(glm::vec2(v.x, v.z)) > 1e-4f) away = -glm::normalize(glm::vec2(v.x, v.z));
      }
      const glm::vec2 push = away * (reach - distance);
      // Only a capsule pressing into the body meets its weight; one the body comes up against
      // (a lunge, a draw back) is not shoved away by it.
      const glm::vec3 cv = controller->velocity();
      const glm::vec2 going(cv.x, cv.z);
      // The away direction points from the capsule to the agent, so this is the speed at which the
      // capsule closes in, whatever the agent itself does.
      const bool pressing = glm::dot(going, away) > kPressingSpeed;
      // With an overlap of 0.2 and a give of 0.25, a pressing capsule moves the agent 0.05 and is
      // itself set back 0.15. When it is not pressing, the agent is asked to take the whole 0.2.
      const glm::vec2 given = push * (pressing ? std::clamp(agent->give, 0.0f, 1.0f) : 1.0f);
      const glm::vec3 moved = NudgeAgent(agent, glm::vec3(given.x, 0.0f, given.y));
      // The capsule steps back what the agent did not give (all of it where the mesh ends).
      const glm::vec2 left = push - glm::vec2(moved.x, moved.z);
      if (glm::length(left) > 1e-3f) {
        step_backs.emplace_back(controller, glm::vec3(-left.x, 0.0f, -left.y));
      }
    }
  }
  for (auto& [controller, move] : step_backs) {
    // Resolved only now, so a controller that went away during an earlier move is skipped.
    if (MovementController* c = controller.get()) c->Move(move);
  }
}

// The step length is unused because the correction depends on how deep the overlap is, not on
// time.
void NavigationSystem::StepPhysics(double /*step*/) {
  KeepAgentsClearOfControllers();
}

// Runs in a fixed order: join or jump, advance the crowd, write back to the objects, then clear
// the capsules. Edits made by other code must be read first, or the write-back would overwrite
// them.
void NavigationSystem::BeforeFrameSteps(float delta) {
  if (!crowd_) return;
  // Waiting agents try to join; agents whose objects were moved by code jump there.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavAgent* agent = agents_[i];
    const glm::vec3 position = agent->object().position();
    if (agent->crowd_index_ < 0) {
      PlaceAgent(agent, position - glm::vec3(0.0f, agent->base_offset, 0.0f));
      continue;
    }
    // A gap of more than a thousandth from our last write means other code moved the object.
    // Rejoining gives the agent a new corridor from there, and PlaceAgent requests its target
    // again.
    if (glm::distance(position, agent->written_position_) > 1e-3f) {
      TakeOutOfCrowd(agent);
      PlaceAgent(agent, position - glm::vec3(0.0f, agent->base_offset, 0.0f));
    }
  }
  if (delta > 0.0f) crowd_->update(delta, nullptr);
  for (NavAgent* agent : agents_) {
    if (agent->crowd_index_ < 0) continue;
    const dtCrowdAgent* crowd_agent = crowd_->getAgent(agent->crowd_index_);
    const glm::vec3 feet = Vec(crowd_agent->npos);
    const glm::vec3 velocity = Vec(crowd_agent->vel);
    SceneObject& o = agent->object();
    o.set_position(feet + glm::vec3(0.0f, agent->base_offset, 0.0f));
    agent->written_position_ = o.position();
    const glm::vec3 flat(velocity.x, 0.0f, velocity.z);
    // Below this speed the direction of the velocity is mostly noise and would make a resting
    // agent twitch.
    if (agent->turn_to_velocity && glm::length(flat) > 0.05f && delta > 0.0f) {
      const glm::quat current = o.rotation();
      const glm::quat wanted = LookRotation(flat, kWorldUp);
      // A quaternion and its negative are the same rotation, hence the absolute value. The cap at
      // 1 keeps rounding from giving acos an argument it has no answer for.
      const float cos_half = std::min(std::abs(glm::dot(current, wanted)), 1.0f);
      const float angle = glm::degrees(2.0f * std::acos(cos_half));
      const float turn = std::max(agent->angular_speed, 0.0f) * delta;
      // At 360 degrees per second and a delta of 1/60 the turn is 6 degrees, so a 90 degree
      // difference is closed by 6/90 of the way. The second test keeps a tiny angle out of the
      // division.
      o.set_rotation(angle <= turn || angle < 1e-3f ? wanted
                                                    : glm::slerp(current, wanted, turn / angle));
    }
    if (agent->requested_) {
      const float left = agent->remaining_distance();
      // Arrival counts only once the path is valid, so a distance taken while planning is still
      // under way cannot end the trip. The floor of 0.05 lets an agent with a stopping distance of
      // zero arrive.
      if (left <= std::max(agent->stopping_distance, 0.05f) &&
          crowd_agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        crowd_->resetMoveTarget(agent->crowd_index_);
        agent->requested_ = false;
        agent->arrived_ = true;
      }
    }
  }
  // The crowd knows nothing of the movement controllers and may just have walked agents into them.
  KeepAgentsClearOfControllers();
}

}  // namespace engine

// The real binary as a player or a tool starts it, timed from outside as whole processes, so
// start-up, the level load and shutdown all count. Each figure is a ratio measured in this run.
//
//   BM_HeadlessAutopilotCommand/N  `scarnfold --headless --scene MainScene --autopilot` on
//        level N until the autopilot's end: game seconds per wall second of the process, with
//        the cache folder cold (empty: the navigation mesh is built) and warm (a run before
//        filled it). Counters cold_x_real_time, warm_x_real_time (the aim: 50 or more).
//   BM_LevelLoadOnOneCore/headless, /offscreen  pinned to one core, cache warm: the wall time
//        of a process that loads the level scene and runs its first frame (then quits), and
//        the same for the splash scene; counters level_s (the aim: at most 0.5), splash_s,
//        level_over_splash. Shutdown is inside both figures, so the first frame comes sooner.
//
// The binary is the one built beside this benchmark. Offscreen needs SDL_VIDEODRIVER=offscreen
// (set here when unset).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
  int status = -1;
  double wall_seconds = 0.0;
  double game_seconds = 0.0;  // of the trace's last event
};

// Runs the binary with `args` (its output thrown away, the trace into `data`/trace.jsonl).
Run RunBinary(std::vector<std::string> args, const fs::path& data) {
  const fs::path trace = data / "trace.jsonl";
  args.insert(args.begin(), SCARNFOLD_BINARY);
  for (const char* extra : {"--data-dir", data.c_str(), "--trace", trace.c_str()}) {
    args.emplace_back(extra);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Run run;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(trace);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  const auto at = last.find("\"t\":");
  if (at != std::string::npos) run.game_seconds = std::atof(last.c_str() + at + 4);
  return run;
}

struct Folder {
  fs::path path;
  explicit Folder(const std::string& name) : path(fs::temp_directory_path() / name) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

void BM_HeadlessAutopilotCommand(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const std::vector<std::string> args = {
      "--headless", "--scene", "MainScene", "--autopilot",
      "--ads",      "offline", "--pref",    "Level=" + std::to_string(level)};
  double cold = 0.0;
  double warm = 0.0;
  for (auto _ : state) {
    Folder data("scarnfold-bench-command");
    const Run first = RunBinary(args, data.path);   // an empty cache folder
    const Run second = RunBinary(args, data.path);  // the cache the first one wrote
    if (first.status != 0 || second.status != 0 || first.wall_seconds <= 0.0) {
      state.SkipWithError("the game did not run to its end");
      return;
    }
    cold = first.game_seconds / first.wall_seconds;
    warm = second.game_seconds / second.wall_seconds;
    state.counters["game_s"] = second.game_seconds;
  }
  state.counters["cold_x_real_time"] = cold;
  state.counters["warm_x_real_time"] = warm;
}
BENCHMARK(BM_HeadlessAutopilotCommand)
    ->DenseRange(0, 9)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LevelLoadOnOneCore(benchmark::State& state) {
  const bool offscreen = state.range(0) == 1;
  state.SetLabel(offscreen ? "offscreen" : "headless");
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // This process and the games it starts share one core (the last one this process may use).
  cpu_set_t allowed;
  sched_getaffinity(0, sizeof allowed, &allowed);
  int core = -1;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &allowed)) core = c;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  sched_setaffinity(0, sizeof one, &one);

  auto args = [&](const char* scene) {
    return std::vector<std::string>{offscreen ? "--offscreen" : "--headless",
                                    "--scene",
                                    scene,
                                    "--ads",
                                    "offline",
                                    "--seconds",
                                    "0.016"};
  };
  Folder data("scarnfold-bench-load");
  RunBinary(args("MainScene"), data.path);  // warms the cache folder
  RunBinary(args("Splash"), data.path);
  double level = 0.0;
  double splash = 0.0;
  int runs = 0;
  for (auto _ : state) {
    level += RunBinary(args("MainScene"), data.path).wall_seconds;
    splash += RunBinary(args("Splash"), data.path).wall_seconds;
    ++runs;
  }
  sched_setaffinity(0, sizeof allowed, &allowed);
  state.counters["core"] = core;
  state.counters["level_s"] = level / runs;
  state.counters["splash_s"] = splash / runs;
  state.counters["level_over_splash"] = level / splash;
}
BENCHMARK(BM_LevelLoadOnOneCore)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

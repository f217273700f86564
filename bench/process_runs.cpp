// The real binary as a player or a tool starts it, timed from outside as whole processes, so
// start-up, the level load and shutdown all count. Each figure is the median of its runs, and
// each ratio is against a baseline measured in the same run. Every run has a data folder of
// its own (mkdtemp), so two benchmark runs at once never touch each other's files.
//
//   BM_HeadlessAutopilotCommand/N  `scarnfold --headless --scene MainScene --autopilot` on
//        level N until the autopilot's end: game seconds per wall second of the process, with
//        the cache folder cold (empty: the navigation mesh is built) and warm (a run before
//        filled it). Counters cold_x_real_time, warm_x_real_time.
//   BM_LevelLoadOnOneCore/headless, /offscreen  pinned to one core, cache warm: from the start
//        of the process to its first frame of the level scene, and the same for the splash
//        scene (the baseline: the process with the least scene). Offscreen, the game says when
//        that frame was submitted and when the GPU had finished it (software GL may still be
//        drawing at the swap); headless, the whole process (start, load, one frame, shutdown).
//        Counters level_submitted_s, level_finished_s, splash_submitted_s, level_process_s...
//   BM_LevelFrameAgainstBaseline/Q/R  only when SCARNFOLD_BASELINE_BINARY names another build
//        of the game (say, the main branch's, or the one before a change): the frame of level 0
//        in play offscreen at 1280x720, at low (Q 0) or high (Q 2) quality, the player standing
//        (R 0) or running (R 1), pinned to one core, for this build and that one in turn; the
//        frame is the difference between a run that plays 600 frames and one that plays 60,
//        over the 540 frames between. Counters frame_ms and baseline_frame_ms (medians), ratio
//        (of the medians), pair_ratio (the median of each pair's ratio), the same from the
//        processes' CPU time (frame_cpu_ms, baseline_frame_cpu_ms, cpu_ratio, cpu_pair_ratio:
//        the figures to trust on a loaded machine), and this build's draw_calls, scene_draws
//        and triangles in the last frame (from --render-stats).
//
// The binary is the one built beside this benchmark. Offscreen needs SDL_VIDEODRIVER=offscreen
// (set here when unset).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Run {
  int status = -1;
  double wall_seconds = 0.0;
  // The process's own CPU time (its threads, llvmpipe's included): what a machine shared with
  // other work does not inflate as it does the wall time.
  double cpu_seconds = 0.0;
  double game_seconds = 0.0;        // of the trace's last event
  double submitted_seconds = -1.0;  // from the start to the first frame's submission
  double finished_seconds = -1.0;   // ... and to its end on the GPU
};

double NumberAfter(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + key.size() + 3);
}

// Runs `binary` with `args` (its output thrown away, the trace into `data`/trace.jsonl), and,
// when a script is given, that script.
Run RunBinary(const std::string& binary, std::vector<std::string> args, const fs::path& data,
              const std::string& script = "") {
  const fs::path trace = data / "trace.jsonl";
  const fs::path script_file = data / "run.script";
  if (!script.empty()) {
    std::ofstream(script_file) << script;
    args.emplace_back("--script");
    args.emplace_back(script_file.string());
  }
  args.insert(args.begin(), binary);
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
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const double started = std::chrono::duration<double>(start.time_since_epoch()).count();
  std::ifstream in(trace);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    last = line;
    if (line.find("\"ev\":\"first_frame\"") != std::string::npos) {
      run.submitted_seconds = NumberAfter(line, "submitted_clock") - started;
      run.finished_seconds = NumberAfter(line, "finished_clock") - started;
    }
  }
  run.game_seconds = std::max(0.0, NumberAfter(last, "t"));
  return run;
}

// Pins this process, and the games it starts, to the last core it may use; gives the core.
struct OneCore {
  cpu_set_t allowed;
  int core = -1;
  OneCore() {
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &allowed)) core = c;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneCore() { sched_setaffinity(0, sizeof allowed, &allowed); }
};

void BM_HeadlessAutopilotCommand(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const std::vector<std::string> args = {
      "--headless", "--scene", "MainScene", "--autopilot",
      "--ads",      "offline", "--pref",    "Level=" + std::to_string(level)};
  std::vector<double> cold;
  std::vector<double> warm;
  for (auto _ : state) {
    bench::TempFolder data("scarnfold-bench-command");
    const Run first = RunBinary(SCARNFOLD_BINARY, args, data.path());   // an empty cache folder
    const Run second = RunBinary(SCARNFOLD_BINARY, args, data.path());  // the cache it wrote
    if (first.status != 0 || second.status != 0 || first.wall_seconds <= 0.0) {
      state.SkipWithError("the game did not run to its end");
      return;
    }
    cold.push_back(first.game_seconds / first.wall_seconds);
    warm.push_back(second.game_seconds / second.wall_seconds);
    state.counters["game_s"] = second.game_seconds;
  }
  state.counters["cold_x_real_time"] = Median(cold);
  state.counters["warm_x_real_time"] = Median(warm);
}
BENCHMARK(BM_HeadlessAutopilotCommand)
    ->DenseRange(0, 9)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LevelLoadOnOneCore(benchmark::State& state) {
  const bool offscreen = state.range(0) == 1;
  state.SetLabel(offscreen ? "offscreen" : "headless");
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const OneCore pinned;
  auto args = [&](const char* scene) {
    std::vector<std::string> a = {offscreen ? "--offscreen" : "--headless",
                                  "--scene",
                                  scene,
                                  "--ads",
                                  "offline",
                                  "--seconds",
                                  "0.016"};
    if (offscreen) a.emplace_back("--render-stats");
    return a;
  };
  bench::TempFolder data("scarnfold-bench-load");
  RunBinary(SCARNFOLD_BINARY, args("MainScene"), data.path());  // warms the cache folder
  RunBinary(SCARNFOLD_BINARY, args("Splash"), data.path());
  std::vector<double> level_process, splash_process;
  std::vector<double> level_submitted, level_finished, splash_submitted, splash_finished;
  for (auto _ : state) {
    const Run level = RunBinary(SCARNFOLD_BINARY, args("MainScene"), data.path());
    const Run splash = RunBinary(SCARNFOLD_BINARY, args("Splash"), data.path());
    level_process.push_back(level.wall_seconds);
    splash_process.push_back(splash.wall_seconds);
    level_submitted.push_back(level.submitted_seconds);
    level_finished.push_back(level.finished_seconds);
    splash_submitted.push_back(splash.submitted_seconds);
    splash_finished.push_back(splash.finished_seconds);
  }
  state.counters["core"] = pinned.core;
  state.counters["level_process_s"] = Median(level_process);
  state.counters["splash_process_s"] = Median(splash_process);
  if (offscreen) {
    state.counters["level_submitted_s"] = Median(level_submitted);
    state.counters["level_finished_s"] = Median(level_finished);
    state.counters["splash_submitted_s"] = Median(splash_submitted);
    state.counters["splash_finished_s"] = Median(splash_finished);
    state.counters["level_over_splash"] = Median(level_submitted) / Median(splash_submitted);
  } else {
    state.counters["level_over_splash"] = Median(level_process) / Median(splash_process);
  }
}
BENCHMARK(BM_LevelLoadOnOneCore)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Level 0 in play, as a player starts it (the first-mission card already seen, ads offline),
// played at `quality` for `frames` frames after the instruction panel's OK, standing or running
// with the joystick held to the right, along the level (ahead lies the map's edge, a few
// metres from the start). The same run in every build: the game is deterministic. `last` ends
// the script before its quit.
std::vector<std::string> LevelArgs(const std::string& quality) {
  return {"--offscreen",
          "--scene",
          "MainScene",
          "--window",
          "1280x720",
          "--quality",
          quality,
          "--ads",
          "offline",
          "--pref",
          "Level=0",
          "--pref",
          "settings.controls_seen=1"};
}
std::string PlayScript(int frames, bool running, const std::string& last = "") {
  return "until-active Instruction 30\nclick StartOk\n" +
         std::string(running ? "stick 1 0\n" : "") + "wait " + std::to_string(frames / 60.0) +
         "\n" + last + "quit\n";
}
Run PlayFrames(const std::string& binary, int frames, const std::string& quality, bool running) {
  bench::TempFolder data("scarnfold-bench-frame");
  return RunBinary(binary, LevelArgs(quality), data.path(), PlayScript(frames, running));
}

// What a frame of this build draws at `quality` after `frames` frames of the same play: the
// draw calls of all its passes and of the 3D scene, from the trace's render event.
struct FrameDraws {
  int draw_calls = -1;
  int scene_draws = -1;
  double triangles = -1.0;
};
FrameDraws DrawsOf(const std::string& binary, int frames, const std::string& quality,
                   bool running) {
  bench::TempFolder data("scarnfold-bench-draws");
  FrameDraws draws;
  std::vector<std::string> args = LevelArgs(quality);
  args.emplace_back("--render-stats");
  const std::string script = PlayScript(frames, running, "dump\n");
  const fs::path trace = data.path() / "trace.jsonl";
  if (RunBinary(binary, args, data.path(), script).status != 0) return draws;
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("\"ev\":\"render\"") == std::string::npos) continue;
    draws.draw_calls = 0;
    draws.triangles = 0.0;
    for (const char* pass : {"\"minimap\":", "\"shadow\":", "\"scene\":", "\"interface\":"}) {
      const size_t at = line.find(pass);
      if (at == std::string::npos) continue;
      const std::string rest = line.substr(at);
      const int n = static_cast<int>(NumberAfter(rest, "draws"));
      draws.draw_calls += n;
      draws.triangles += NumberAfter(rest, "triangles");
      if (std::string(pass) == "\"scene\":") draws.scene_draws = n;
    }
  }
  return draws;
}

void BM_LevelFrameAgainstBaseline(benchmark::State& state) {
  const char* baseline = std::getenv("SCARNFOLD_BASELINE_BINARY");
  const std::string quality = state.range(0) == 0 ? "low" : "high";
  const bool running = state.range(1) == 1;
  state.SetLabel(quality + (running ? ", running" : ", standing"));
  if (baseline == nullptr || *baseline == '\0') {
    state.SkipWithError("set SCARNFOLD_BASELINE_BINARY to the build to compare with");
    return;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const OneCore pinned;
  constexpr int kShort = 60;
  constexpr int kLong = 600;
  std::vector<double> ours, theirs, ratios, ours_cpu, theirs_cpu, cpu_ratios;
  for (auto _ : state) {
    // In turn, so that a change in the machine's load falls on both alike.
    for (const bool mine : {true, false}) {
      const std::string binary = mine ? std::string(SCARNFOLD_BINARY) : std::string(baseline);
      const Run a = PlayFrames(binary, kShort, quality, running);
      const Run b = PlayFrames(binary, kLong, quality, running);
      if (a.status != 0 || b.status != 0) {
        state.SkipWithError("a run failed");
        return;
      }
      constexpr double kFrames = kLong - kShort;
      (mine ? ours : theirs).push_back((b.wall_seconds - a.wall_seconds) * 1e3 / kFrames);
      (mine ? ours_cpu : theirs_cpu).push_back((b.cpu_seconds - a.cpu_seconds) * 1e3 / kFrames);
    }
    ratios.push_back(ours.back() / theirs.back());
    cpu_ratios.push_back(ours_cpu.back() / theirs_cpu.back());
  }
  state.counters["core"] = pinned.core;
  state.counters["frame_ms"] = Median(ours);
  state.counters["baseline_frame_ms"] = Median(theirs);
  state.counters["ratio"] = Median(ours) / Median(theirs);
  state.counters["pair_ratio"] = Median(ratios);  // the median of each pair's own ratio
  state.counters["frame_cpu_ms"] = Median(ours_cpu);
  state.counters["baseline_frame_cpu_ms"] = Median(theirs_cpu);
  state.counters["cpu_ratio"] = Median(ours_cpu) / Median(theirs_cpu);
  state.counters["cpu_pair_ratio"] = Median(cpu_ratios);
  // This build's draw calls in the last frame of the long run (a baseline that predates
  // --render-stats cannot say its own).
  const FrameDraws draws = DrawsOf(SCARNFOLD_BINARY, kLong, quality, running);
  state.counters["draw_calls"] = draws.draw_calls;
  state.counters["scene_draws"] = draws.scene_draws;
  state.counters["triangles"] = draws.triangles;
}
BENCHMARK(BM_LevelFrameAgainstBaseline)
    ->ArgsProduct({{0, 2}, {0, 1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

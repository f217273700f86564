// What every benchmark program here shares: the median of each benchmark's repetitions (the
// figures a program prints its ratios from, never the last repetition's), and a folder of the
// program's own for what it writes, so two runs at once never touch each other's files.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

// Passes everything to the console and keeps, for each benchmark (by its name and arguments,
// "BM_Frame/40"), the time of one iteration in each repetition, in nanoseconds.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      samples_[name].push_back(r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9);
      cpu_samples_[name].push_back(r.cpu_accumulated_time / static_cast<double>(r.iterations) *
                                   1e9);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median over the repetitions of `name` ("BM_Frame/40"), in nanoseconds; 0 if it did
  // not run.
  double MedianNs(const std::string& name) const { return Median(samples_, name); }
  // The same for the CPU time of the benchmark's thread, which a machine shared with other
  // work does not inflate as it does the wall time.
  double MedianCpuNs(const std::string& name) const { return Median(cpu_samples_, name); }
  bool Has(const std::string& name) const { return MedianNs(name) > 0.0; }
  size_t Repetitions(const std::string& name) const {
    auto it = samples_.find(name);
    return it == samples_.end() ? 0 : it->second.size();
  }

 private:
  using Samples = std::map<std::string, std::vector<double>>;
  static double Median(const Samples& samples, const std::string& name) {
    auto it = samples.find(name);
    if (it == samples.end() || it->second.empty()) return 0.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  }

  Samples samples_;
  Samples cpu_samples_;
};

// A new, empty folder of this run's own under the system's temporary folder, removed with
// everything in it when this goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& stem) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (stem + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path_ = buffer.data();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Runs the benchmarks the command line selects with `reporter`.
inline void RunAll(int* argc, char** argv, MedianReporter& reporter) {
  benchmark::Initialize(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(*argc, argv)) std::exit(1);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

}  // namespace bench

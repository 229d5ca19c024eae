// Small pieces shared by the benchmark programs.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>

#include "platform/Process.h"
#include "platform/Utf8.h"
#include "run/ProcessingRun.h"

namespace lexaret::bench {

inline std::u16string OutputStem(const char* name) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "lexaret-bench" / "out";
  std::filesystem::create_directories(folder);
  return DecodeUtf8((folder / name).string());
}

inline void ReportPeakMemory(benchmark::State& state) {
  state.counters["peak_RSS_MB"] = static_cast<double>(PeakResidentBytes()) / 1e6;
}

// Times the two passes of a run apart: the run reports the start of pass 2.
struct TPassClock {
  using TClock = std::chrono::steady_clock;
  TClock::time_point start, secondPass;
  bool inSecond = false;
  static void Observe(void* self, const TRunProgress& progress) {
    auto* clock = static_cast<TPassClock*>(self);
    if (progress.pass == 2 && !clock->inSecond) {
      clock->inSecond = true;
      clock->secondPass = TClock::now();
    }
  }
  // Runs `settings` and returns the seconds of pass 1 and of pass 2 (with the
  // distribution and averages files).
  std::pair<double, double> Run(const TRunSettings& settings) {
    inSecond = false;
    start = TClock::now();
    RunProcessing(settings, TRunObserver{this, &TPassClock::Observe});
    auto end = TClock::now();
    return {std::chrono::duration<double>(secondPass - start).count(),
            std::chrono::duration<double>(end - secondPass).count()};
  }
};

}  // namespace lexaret::bench

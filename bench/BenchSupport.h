// Small pieces shared by the benchmark programs.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/Process.h"
#include "platform/TextFile.h"
#include "run/WordDictionary.h"
#include "platform/Utf8.h"
#include "run/ProcessingRun.h"

namespace lexaret::bench {

inline std::u16string OutputStem(const char* name) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "lexaret-bench" / "out";
  std::filesystem::create_directories(folder);
  return DecodeUtf8((folder / name).string());
}

// Counts one occurrence of `word`: its number from the dictionary, its
// count in `tally`, as the window keeps them.
inline void CountWord(TWordDictionary& dictionary, std::vector<std::uint32_t>& tally, std::u16string_view word) {
  const std::uint32_t number = dictionary.FindOrAdd(word);
  if (number == tally.size()) tally.push_back(0);
  ++tally[number];
}

inline void ReportPeakMemory(benchmark::State& state) {
  state.counters["peak_RSS_MB"] = static_cast<double>(PeakResidentBytes()) / 1e6;
}

// Times the two passes of a run apart: the run reports the start of pass 2,
// and how many tokens the first pass counted.
struct TPassClock {
  using TClock = std::chrono::steady_clock;
  TClock::time_point start, secondPass;
  bool inSecond = false;
  std::uint64_t tokens = 0;  // of one pass
  void Observe(const TRunProgress& progress) {
    if (progress.pass == 2 && !inSecond) {
      inSecond = true;
      secondPass = TClock::now();
      tokens = progress.tokens;
    }
  }
  // Runs `settings` and returns the seconds of pass 1 and of pass 2 (with the
  // distribution and averages files).
  std::pair<double, double> Run(const TRunSettings& settings) {
    inSecond = false;
    const double processorBefore = ProcessorSeconds();
    start = TClock::now();
    RunProcessing(settings, TRunObserver::Bind<&TPassClock::Observe>(this));
    auto end = TClock::now();
    processor += ProcessorSeconds() - processorBefore;
    return {std::chrono::duration<double>(secondPass - start).count(),
            std::chrono::duration<double>(end - secondPass).count()};
  }
  double processor = 0;  // seconds of every thread, over all runs
};

// Runs `settings` for every iteration of `state` and reports the tokens per
// second of each pass, counted by the run itself.
inline void RunAndReportPasses(benchmark::State& state, const TRunSettings& settings) {
  TPassClock clock;
  double first = 0, second = 0;
  for (auto _ : state) {
    auto [a, b] = clock.Run(settings);
    first += a;
    second += b;
  }
  const double runs = static_cast<double>(state.iterations());
  const double tokens = static_cast<double>(clock.tokens);
  state.counters["pass1_tokens_per_s"] = tokens * runs / first;
  state.counters["pass2_tokens_per_s"] = tokens * runs / second;
  state.counters["pass1_s"] = first / runs;
  state.counters["pass2_s"] = second / runs;
  state.counters["tokens"] = tokens;
  // The machine may be shared: processor time, not wall time, is what a
  // comparison can trust (both passes, every thread).
  state.counters["cpu_s"] = clock.processor / runs;
  state.counters["tokens_per_cpu_s"] = tokens * runs / clock.processor;
  ReportPeakMemory(state);
}

// The floor: read `file`, decode it, split it at spaces and count each
// token once in the word dictionary, the least work any tool must do.
inline void MeasureFloor(benchmark::State& state, const std::filesystem::path& file) {
  const std::u16string name = DecodeUtf8(file.string());
  TTextBuffer text;
  std::uint64_t tokens = 0;
  for (auto _ : state) {
    ReadUtf8File(name, text);
    TWordDictionary counts;
    std::vector<std::uint32_t> tally;
    const std::u16string_view all = text.View();
    tokens = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= all.size(); ++i) {
      if (i < all.size() && all[i] != u' ') continue;
      if (i > start) {
        CountWord(counts, tally, all.substr(start, i - start));
        ++tokens;
      }
      start = i + 1;
    }
    benchmark::DoNotOptimize(counts.Size());
  }
  state.counters["tokens_per_s"] =
      benchmark::Counter(static_cast<double>(tokens) * state.iterations(), benchmark::Counter::kIsRate);
  ReportPeakMemory(state);
}

}  // namespace lexaret::bench

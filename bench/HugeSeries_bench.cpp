// A series far longer than memory would hold as arrays (100 million lines,
// 3.3 GB, as a 50 M-token corpus at output every 1 gives): read with the
// Charts window's reader, what it holds afterwards, the overview's layout
// and zooms to 10,000 windows at random places, whose exact lines come back
// from the file. Run alone, so that the peak memory is the series'.
//   HugeSeries_bench --benchmark_filter=BM_HugeSeries/100
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "charts/ChartScene.h"
#include "charts/Series.h"

namespace lexaret {
namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// A series file of `millions` million lines in the run's format (lag 100):
// types and hapax legomena wander, the entropy has the run's 15 digits.
// Kept between runs: writing it takes a while.
std::u16string SeriesFile(int millions) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "lexaret-bench" /
                                     ("huge-" + std::to_string(millions) + "M-Series.txt");
  if (!std::filesystem::exists(path)) {
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path partial = path.string() + ".partial";
    std::FILE* file = std::fopen(partial.string().c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + partial.string());
    std::fputs("Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n", file);
    std::mt19937_64 random(42);
    long types = 70, hapax = 50;
    const long long lines = static_cast<long long>(millions) * 1000000;
    for (long long k = 0; k < lines; ++k) {
      types = std::clamp<long>(types + static_cast<long>(random() % 3) - 1, 40, 100);
      hapax = std::clamp<long>(hapax + static_cast<long>(random() % 3) - 1, 20, types);
      const unsigned long long digits = 100000000000000ull + random() % 500000000000000ull;
      std::fprintf(file, "%lld\t%ld\t%ld\t%llu.%014llu\r\n", k + 100, types, hapax, digits / 100000000000000ull,
                   digits % 100000000000000ull);
    }
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + partial.string());
    std::filesystem::rename(partial, path);
  }
  return DecodeUtf8(path.string());
}

void BM_HugeSeries(benchmark::State& state) {
  const std::u16string name = SeriesFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TClock::time_point start = TClock::now();
    const TSeries series = TSeries::Read(name);
    state.counters["read_s"] = SecondsSince(start);
    state.counters["lines"] = static_cast<double>(series.Size());
    state.counters["held_MB"] = static_cast<double>(series.MemoryBytes()) / 1e6;
    state.counters["lines_per_block"] = static_cast<double>(series.LinesPerBlock());

    const double first = static_cast<double>(series.FirstToken()), last = static_cast<double>(series.LastToken());
    start = TClock::now();
    const TScene overview = BuildSeriesScene(series, first, last, 1600, 1000, {});
    state.counters["overview_s"] = SecondsSince(start);
    benchmark::DoNotOptimize(overview.polylines.data());

    std::mt19937_64 random(7);
    double slowest = 0, total = 0;
    constexpr int kZooms = 20;
    for (int z = 0; z < kZooms; ++z) {
      const double from = first + static_cast<double>(random() % static_cast<std::uint64_t>(last - first - 10000));
      start = TClock::now();
      const TScene zoomed = BuildSeriesScene(series, from, from + 10000, 1600, 1000, {});
      const double seconds = SecondsSince(start);
      benchmark::DoNotOptimize(zoomed.polylines.data());
      slowest = std::max(slowest, seconds);
      total += seconds;
    }
    state.counters["zoom_10000_mean_s"] = total / kZooms;
    state.counters["zoom_10000_max_s"] = slowest;
  }
  bench::ReportPeakMemory(state);
}
BENCHMARK(BM_HugeSeries)->Arg(10)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace lexaret

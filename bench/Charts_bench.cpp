// The Charts window's work on a series of ten million lines (a real run
// over a generated 32 MB Zipf text, output every 1, both passes): reading
// the file (more lines than memory holds: they are read back from the file
// as views need them), and laying out the three charts for one redraw
// at the size of a large window, whole and zoomed in. A redraw costs the
// same whatever the series' length beyond a few points per pixel column.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.h"
#include "CorpusGenerator.h"
#include "charts/ChartScene.h"
#include "charts/Series.h"

namespace lexaret {
namespace {

const std::u16string& SeriesFile() {
  static const std::u16string name = [] {
    const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(32);
    TRunSettings settings;
    settings.OutputStem = bench::OutputStem("charts");
    settings.Format = THow::JWhiteSpaces;
    settings.LagLength = 100;
    settings.OutputEvery = 1;
    settings.FileList = {DecodeUtf8(corpus.path.string())};
    const std::filesystem::path series(EncodeUtf8(settings.OutputStem + u"-Series.txt"));
    std::filesystem::remove(series);
    std::filesystem::remove(EncodeUtf8(settings.OutputStem + u"Distribution.txt"));
    std::filesystem::remove(EncodeUtf8(settings.OutputStem + u"Average.txt"));
    RunProcessing(settings);
    return settings.OutputStem + u"-Series.txt";
  }();
  return name;
}

void BM_ReadSeries(benchmark::State& state) {
  const std::u16string& name = SeriesFile();
  std::size_t lines = 0;
  for (auto _ : state) {
    const TSeries series = TSeries::Read(name);
    lines = series.Size();
    benchmark::DoNotOptimize(series.LastToken());
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(lines) * state.iterations(), benchmark::Counter::kIsRate);
  bench::ReportPeakMemory(state);
}
BENCHMARK(BM_ReadSeries)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One redraw's layout of the tokens [from, from + span) at 1600 x 1000,
// span in thousandths of the whole series.
void BM_SeriesScene(benchmark::State& state) {
  static const TSeries data = TSeries::Read(SeriesFile());
  const double first = static_cast<double>(data.FirstToken());
  const double whole = static_cast<double>(data.LastToken()) - first;
  const double span = whole * static_cast<double>(state.range(0)) / 1000;
  const double from = first + (whole - span) / 2;
  std::size_t items = 0;
  for (auto _ : state) {
    const TScene scene = BuildSeriesScene(data, from, from + span, 1600, 1000, {});
    items = 0;
    for (const TScene::TPolyline& line : scene.polylines) items += line.points.size();
    benchmark::DoNotOptimize(scene.polylines.data());
  }
  state.counters["points"] = static_cast<double>(data.Size());
  state.counters["drawn_points"] = static_cast<double>(items);
}
BENCHMARK(BM_SeriesScene)->Arg(1000)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexaret

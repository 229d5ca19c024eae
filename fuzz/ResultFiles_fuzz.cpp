// Result files read back for the Charts window, from arbitrary bytes: each
// reader either gives data that holds together or throws TError; any other
// exception, a crash or undefined behaviour is a finding. What it reads is
// then laid out as the window would.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "charts/ChartScene.h"
#include "charts/ResultFiles.h"
#include "charts/Series.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace {

const std::string& InputPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("lexaret-fuzz-" + std::to_string(getpid()) + ".txt")).string();
  return path;
}

const std::u16string& InputFile() {
  static const std::u16string name = lexaret::DecodeUtf8(InputPath());
  return name;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexaret;
  const std::u16string& name = InputFile();
  {
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
  }
  try {
    const TSeries series = TSeries::Read(name);
    // The same file with every line read back from it, through blocks of
    // one line each merged in pairs.
    const TSeries readBack = TSeries::Read(name, {}, {0, 2 * TSeries::BlockBytes(3)});
    const std::size_t n = series.Size();
    // Left out exactly when the bytes do not end with a line end.
    Check(series.UnfinishedLineLeftOut() == (size > 0 && data[size - 1] != '\n'));
    Check(readBack.Size() == n && series.LinesInMemory() && (n == 0 || !readBack.LinesInMemory()));
    for (std::size_t k = 0; k < n; ++k) {
      const TSeriesLine line = series.Line(k);
      Check(readBack.Line(k) == line);
      Check(series.LowerBound(line.token) == k && readBack.LowerBound(line.token) == k);
    }
    if (n > 0) {
      const double first = static_cast<double>(series.FirstToken());
      const double last = static_cast<double>(series.LastToken());
      for (const double span : {last - first, (last - first) / 7, 3.0}) {
        const TScene scene = BuildSeriesScene(series, first, first + span, 640, 480, {});
        Check(scene.polylines.size() <= 3);
        const TMeasureColumns held = series.Columns(first, first + span, 97);
        const TMeasureColumns back = readBack.Columns(first, first + span, 97);
        for (std::size_t m = 0; m < held.size(); ++m) {
          for (std::size_t c = 0; c < held[m].size(); ++c) {
            Check(held[m][c].any == back[m][c].any && held[m][c].min == back[m][c].min &&
                  held[m][c].max == back[m][c].max);
          }
        }
      }
    }
  } catch (const TError&) {
  }
  try {
    // The same bytes as a measures file: any number of values, N/A among them.
    const TSeries measures = TSeries::ReadMeasures(name);
    const TSeries readBack = TSeries::ReadMeasures(name, {}, {0, 2 * TSeries::BlockBytes(measures.Names().size())});
    Check(readBack.Size() == measures.Size() && !measures.Names().empty());
    for (std::size_t k = 0; k < measures.Size(); ++k) Check(readBack.Line(k) == measures.Line(k));
    if (measures.Size() > 0) {
      const double first = static_cast<double>(measures.FirstToken());
      const double last = static_cast<double>(measures.LastToken());
      const TMeasureColumns held = measures.Columns(first, last, 31);
      const TMeasureColumns back = readBack.Columns(first, last, 31);
      for (std::size_t m = 0; m < held.size(); ++m) {
        for (std::size_t c = 0; c < held[m].size(); ++c) {
          Check(held[m][c].any == back[m][c].any && (!held[m][c].any || (held[m][c].min == back[m][c].min &&
                                                                          held[m][c].max == back[m][c].max)));
        }
      }
      BuildSeriesScene(measures, first, last, 640, 480, {});
    }
  } catch (const TError&) {
  }
  try {
    const auto distributions = ReadDistributionFile(name);
    Check(distributions.size() == 3);
    // Only a file that ends its ninth line is whole.
    Check(size >= 2 && data[size - 1] == '\n');
    for (const TDistribution& distribution : distributions) {
      Check(distribution.values.size() == distribution.counts.size());
    }
    BuildDistributionScene(distributions, 640, 480);
  } catch (const TError&) {
  }
  try {
    const auto rows = ReadAveragesFile(name);
    BoundariesFromAverages(rows);
  } catch (const TError&) {
  }
  std::remove(InputPath().c_str());  // the fuzzer may end at any input
  return 0;
}

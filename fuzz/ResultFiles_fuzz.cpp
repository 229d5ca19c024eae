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
    const TSeriesData series = ReadSeriesFile(name);
    const std::size_t n = series.Size();
    // Left out exactly when the bytes do not end with a line end.
    Check(series.unfinishedLineLeftOut == (size > 0 && data[size - 1] != '\n'));
    Check(n == series.types.size() && n == series.hapax.size() && n == series.entropy.size());
    Check(series.typesBlocks.Covers(n) && series.hapaxBlocks.Covers(n) && series.entropyBlocks.Covers(n));
    if (n > 0) {
      const double first = static_cast<double>(series.tokens.front());
      const double last = static_cast<double>(series.tokens.back());
      for (const double span : {last - first, (last - first) / 7, 3.0}) {
        const TScene scene = BuildSeriesScene(series, first, first + span, 640, 480, {});
        Check(scene.polylines.size() <= 3);
      }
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

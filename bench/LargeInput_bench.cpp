// Runs over very large inputs, to see that they complete and how much memory
// they take: a space-delimited corpus of several gigabytes
// (LEXARET_LARGE_MB, default 3000), and a file that is one single line of
// 100 MB, read as running text and as one line (a single 100-million-unit
// token). Run each alone (--benchmark_filter) to read its own peak memory.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>

#include "BenchSupport.h"
#include "CorpusGenerator.h"

namespace lexaret {
namespace {

void RunOnce(benchmark::State& state, const std::filesystem::path& file, THow format, std::uint64_t bytes) {
  TRunSettings settings;
  settings.OutputStem = bench::OutputStem("large");
  settings.Format = format;
  settings.OutputEvery = 1000;
  settings.FileList = {DecodeUtf8(file.string())};
  bench::RunAndReportPasses(state, settings);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_SeveralGigabytes(benchmark::State& state) {
  const char* value = std::getenv("LEXARET_LARGE_MB");
  const std::size_t megabytes = value != nullptr ? std::strtoul(value, nullptr, 10) : 3000;
  const bench::TCorpusFile corpus = bench::SpaceDelimitedCorpus(megabytes);
  RunOnce(state, corpus.path, THow::JWhiteSpaces, corpus.bytes);
}
BENCHMARK(BM_SeveralGigabytes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

std::filesystem::path SingleLine() {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "lexaret-bench" / "single-line-100MB.txt";
  if (!std::filesystem::exists(path)) {
    // The generated space-delimited corpus has no line break: one line.
    std::filesystem::copy_file(bench::SpaceDelimitedCorpus(100).path, path);
  }
  return path;
}

void BM_SingleLine(benchmark::State& state) {
  const std::filesystem::path path = SingleLine();
  const auto format = static_cast<THow>(state.range(0));
  RunOnce(state, path, format, std::filesystem::file_size(path));
}
// As running text (standard) and as one line (lines): one token of 100 MB.
BENCHMARK(BM_SingleLine)->Arg(0)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace lexaret

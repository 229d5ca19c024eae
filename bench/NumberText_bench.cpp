// The text of one series line (three whole numbers and the entropy, as the
// window writes them), with the number text in use and with the reference
// conversion it replaced. Values are the entropies of a real-looking window
// walk, so branch prediction sees what a run sees.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numeric/NumberText.h"
#include "numeric/ReferenceNumberText.h"

namespace lexaret {
namespace {

std::vector<double> Entropies() {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> step(-0.05, 0.05);
  std::vector<double> values(1 << 16);
  double entropy = 6.2;
  for (double& value : values) value = entropy = entropy + step(random);
  return values;
}

// Argument: the first token number (a long run's pass 2 passes 10^8).
template <char* (*Real)(char*, double, std::string_view)>
void SeriesLine(benchmark::State& state) {
  const std::vector<double> entropies = Entropies();
  char line[4 * kMaxNumberText + 8];
  std::uint64_t tokens = static_cast<std::uint64_t>(state.range(0));
  std::size_t k = 0;
  for (auto _ : state) {
    char* out = WriteWhole(line, ++tokens);
    *out++ = '\t';
    out = WriteWhole(out, 83);
    *out++ = '\t';
    out = WriteWhole(out, 71);
    *out++ = '\t';
    out = Real(out, entropies[k++ & 0xFFFF], ".");
    *out++ = '\r';
    *out++ = '\n';
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_TEMPLATE(SeriesLine, WriteReal)->Name("SeriesLine/fast")->Arg(1000000)->Arg(900000000);
BENCHMARK_TEMPLATE(SeriesLine, ReferenceWriteReal)->Name("SeriesLine/reference")->Arg(1000000)->Arg(900000000);

}  // namespace
}  // namespace lexaret

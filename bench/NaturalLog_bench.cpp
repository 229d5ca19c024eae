// The correctly rounded logarithm per call, on the arguments the entropy
// terms take (c / L) and on arbitrary doubles; and each evaluation alone.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "numeric/NaturalLog.h"

namespace lexaret {
namespace {

const std::vector<double>& Arguments(bool entropyTerms) {
  static const auto make = [](bool terms) {
    std::mt19937_64 random(7);
    std::vector<double> x(1 << 16);
    for (double& value : x) {
      if (terms) {
        // The lag runs from 1,000 to 1,000,999 and the count from 1 to the lag, so the quotient
        // stays in (0, 1] and zero never reaches the logarithm.
        const double lag = static_cast<double>(random() % 1000000 + 1000);
        value = static_cast<double>(random() % static_cast<std::uint64_t>(lag) + 1) / lag;
      } else {
        // Bit patterns from 0x0010000000000000 to 0x7FEFFFFFFFFFFFFF are exactly the positive
        // normal doubles: no zero, subnormal, infinity or NaN. Drawing the bits evenly spreads the
        // exponents evenly too.
        value = std::bit_cast<double>((random() % 0x7FE0000000000000ull) + 0x0010000000000000ull);
      }
    }
    return x;
  };
  // Both sets are built on the first call, which BM_Log makes before its timed loop.
  static const std::vector<double> terms = make(true), any = make(false);
  return entropyTerms ? terms : any;
}

template <double (*Log)(double)>
void BM_Log(benchmark::State& state) {
  const std::vector<double>& x = Arguments(state.range(0) == 1);
  std::size_t k = 0;
  for (auto _ : state) {
    // The mask wraps k only because the size, 65,536, is a power of two.
    benchmark::DoNotOptimize(Log(x[k++ & (x.size() - 1)]));
  }
  state.SetItemsProcessed(state.iterations());
}

// Adapts the out-parameter form to the double(double) signature that BM_Log's template parameter
// requires.
double Table(double x) {
  double result = 0;
  detail::NaturalLogTable(x, result);
  return result;
}
double Series(double x) {
  double result = 0;
  detail::NaturalLogSeries(x, result);
  return result;
}

BENCHMARK_TEMPLATE(BM_Log, NaturalLog)->Name("NaturalLog")->ArgName("terms")->Arg(1)->Arg(0);
BENCHMARK_TEMPLATE(BM_Log, Table)->Name("TableAlone")->ArgName("terms")->Arg(1);
BENCHMARK_TEMPLATE(BM_Log, Series)->Name("SeriesAlone")->ArgName("terms")->Arg(1);
BENCHMARK_TEMPLATE(BM_Log, detail::NaturalLogExact)->Name("ExactAlone")->ArgName("terms")->Arg(1);

}  // namespace
}  // namespace lexaret

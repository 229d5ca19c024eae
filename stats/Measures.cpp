// The measures of V and N alone, tabled by V: differences of logarithms
// (ln N - ln V) and logarithms of logarithms in double-double, so that no
// digits are lost when V is close to N; Brunet's W through the double-double
// exponential.
#include "stats/Measures.h"

#include <cmath>
#include <limits>

#include "numeric/DoubleDouble.h"
#include "numeric/Exponential.h"
#include "numeric/NaturalLog.h"

namespace lexaret {
namespace {

constexpr double kNotAvailable = std::numeric_limits<double>::quiet_NaN();

// ln of a double-double: ln(hi) + lo/hi.
TDD LnOf(TDD x) { return Add(detail::NaturalLogDD(x.hi), TDD{x.lo / x.hi, 0}); }



}  // namespace

unsigned SumsNeededBy(TMeasureSet set) {
  unsigned inputs = 0;
  for (TMeasure m : MeasuresOf(set)) inputs |= MeasureInfo(m).inputs;
  return inputs;
}

std::vector<TMeasure> MeasuresOf(TMeasureSet set) {
  std::vector<TMeasure> measures;
  for (int m = 0; m < kMeasureCount; ++m) {
    if (set.Has(static_cast<TMeasure>(m))) measures.push_back(static_cast<TMeasure>(m));
  }
  return measures;
}

bool ParseMeasureList(std::string_view list, TMeasureSet& set, std::string& unknown) {
  set = {};
  if (list == "all") {
    set = kAllMeasures;
    return true;
  }
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    int found = -1;
    for (int m = 0; m < kMeasureCount; ++m) {
      if (name == kMeasureTable[m].shortName) found = m;
    }
    if (found < 0) {
      unknown = std::string(name);
      return false;
    }
    set |= TMeasureSet::Of(static_cast<TMeasure>(found));
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

TMeasureValues::TMeasureValues(std::uint32_t lag, std::uint32_t hddSample)
    : lag_(lag),
      hddSample_(hddSample),
      lagDivisor_(lag),
      lnN_(lag > 0 ? NaturalLog(lag) : 0),
      log2N_(lag > 0 ? Multiply(detail::NaturalLogDD(lag), kOneOverLn2) : TDD{0, 0}) {}

double TMeasureValues::Evenness(const TWindowCounts& w) {
  if (evennessKnown_.empty()) {
    if (++evennessAsked_ < kEvennessUncached) return ComputeEvenness(w);
    evennessKnown_.resize(std::size_t{1} << kEvennessBits);
  }
  const auto low = static_cast<std::uint64_t>(w.countLogs), high = static_cast<std::uint64_t>(w.countLogs >> 64);
  const std::uint64_t mixed = (low ^ (high * 0x9E3779B97F4A7C15ull) ^ (w.types * 0xC2B2AE3D27D4EB4Full)) *
                              0xD6E8FEB86659FD93ull;
  TEvennessEntry& entry = evennessKnown_[mixed >> (64 - kEvennessBits)];
  if (entry.types == w.types && entry.countLogs == w.countLogs) return entry.value;
  const double value = ComputeEvenness(w);
  entry = {w.countLogs, w.types, value};
  return value;
}

double TMeasureValues::ComputeEvenness(const TWindowCounts& w) {
  // H = log2 N - (sum of c log2 c) / N, in double-double: the sum's 101 bits
  // as two doubles, exactly, then one subtraction that loses nothing.
  // The remainder is below 2^48 (half a unit of the 101-bit sum's 53-bit
  // rounding): a 64-bit integer, converted without the slow 128-bit path.
  const double high = detail::ToDouble(w.countLogs);
  const auto rest = static_cast<double>(
      static_cast<std::int64_t>(static_cast<__int128>(w.countLogs) - static_cast<__int128>(detail::WholeOf(high))));
  const TDD mean = Divide(TDD{high * 0x1p-64, rest * 0x1p-64}, lagDivisor_);
  const double entropy = Round(Add(log2N_, Negate(mean)));
  const double log2V = w.types < log2Types_.size() && log2Types_[w.types] != 0 ? log2Types_[w.types]
                                                                                 : Log2OfTypes(w.types);
  return entropy / log2V;
}

double TMeasureValues::FillOfTypes(TMeasure measure, std::uint64_t types) {
  if (types >= kTabled) return ComputeOfTypes(measure, types);
  std::vector<double>& table = tables_[static_cast<int>(measure)];
  if (table.size() <= types) {
    double unfilled;
    std::memcpy(&unfilled, &kUnfilled, sizeof unfilled);
    table.resize(types + 1, unfilled);
  }
  return table[types] = ComputeOfTypes(measure, types);
}

double TMeasureValues::ComputeOfTypes(TMeasure measure, std::uint64_t types) const {
  const double n = lag_, v = static_cast<double>(types);
  switch (measure) {
    case TMeasure::kTtr: return v / n;
    case TMeasure::kGuiraud: return v / std::sqrt(n);
    case TMeasure::kCttr: return v / std::sqrt(2 * n);
    default: break;
  }
  const TDD lnN = lag_ > 0 ? detail::NaturalLogDD(n) : TDD{0, 0};
  const TDD lnV = types > 0 ? detail::NaturalLogDD(v) : TDD{0, 0};
  switch (measure) {
    case TMeasure::kHerdanC:
      return lag_ <= 1 ? kNotAvailable : Round(Divide(lnV, lnN));
    case TMeasure::kDugastK:
      return lag_ <= 2 ? kNotAvailable : Round(Divide(lnV, LnOf(lnN)));
    case TMeasure::kSummer:
      return types <= 1 || lag_ <= 2 ? kNotAvailable : Round(Divide(LnOf(lnV), LnOf(lnN)));
    case TMeasure::kMaas:
      return lag_ <= 1 ? kNotAvailable : Round(Divide(Add(lnN, Negate(lnV)), Multiply(lnN, lnN)));
    case TMeasure::kDugastU:
      return types == lag_ ? kNotAvailable : Round(Divide(Multiply(lnN, lnN), Add(lnN, Negate(lnV))));
    case TMeasure::kTuldava: {
      if (lag_ <= 1) return kNotAvailable;
      const TDD square = TwoProduct(v, v);  // exact: v < 2^32
      return Round(Divide(Add(TDD{1, 0}, Negate(square)), Multiply(square, lnN)));
    }
    case TMeasure::kBrunet: {
      // 0.172 to double-double accuracy.
      static const TDD kExponent = Divide(TDD{-172, 0}, TDD{1000, 0});
      const TDD power = ExponentialDD(Multiply(lnV, kExponent));  // V^-0.172
      return Round(ExponentialDD(Multiply(power, lnN)));
    }
    default:
      return kNotAvailable;
  }
}

double TMeasureValues::Log2OfTypes(std::uint64_t types) {
  const double log2V = Round(Multiply(detail::NaturalLogDD(static_cast<double>(types)), kOneOverLn2));
  if (types < kTabled) {
    if (log2Types_.size() <= types) log2Types_.resize(types + 1, 0);
    log2Types_[types] = log2V;
  }
  return log2V;
}

unsigned __int128 CountLogTerm(std::uint32_t, std::uint32_t count, std::uint32_t) {
  if (count <= 1) return 0;
  // c log2 c below 2^37, to about 2^-67: rounding it to 2^-64 is exact but
  // at the rarest ties, and the same on every system either way.
  const TDD value = Multiply(Multiply(detail::NaturalLogDD(count), kOneOverLn2), static_cast<double>(count));
  const double high = value.hi * 0x1p64, low = value.lo * 0x1p64;  // high: a whole number, as c >= 2
  const double lowWhole = low >= 0 ? static_cast<double>(static_cast<std::int64_t>(low + 0.5))
                                   : -static_cast<double>(static_cast<std::int64_t>(0.5 - low));
  return static_cast<unsigned __int128>(static_cast<__int128>(static_cast<unsigned __int128>(high)) +
                                        static_cast<std::int64_t>(lowWhole));
}

unsigned __int128 HddTerm(std::uint32_t lag, std::uint32_t count, std::uint32_t sample) {
  if (lag < sample || count == 0) return 0;
  if (lag - count < sample) return static_cast<unsigned __int128>(1) << 64;  // C(N - c, n) = 0
  // C(N - c, n) / C(N, n) = product over i < n of (N - c - i) / (N - i),
  // in fixed point with 127 fraction bits, each step rounded down: the
  // error stays below n units of 2^-127.
  unsigned __int128 ratio = static_cast<unsigned __int128>(1) << 127;
  for (std::uint32_t i = 0; i < sample; ++i) {
    const std::uint64_t a = lag - count - i, b = lag - i;
    const unsigned __int128 high = (ratio >> 64) * a;
    const unsigned __int128 low = static_cast<std::uint64_t>(ratio) * static_cast<unsigned __int128>(a);
    const unsigned __int128 highQuotient = high / b, highRest = high % b;
    const unsigned __int128 lowQuotient = ((highRest << 64) + low) / b;
    ratio = (highQuotient << 64) + lowQuotient;
  }
  const unsigned __int128 one = static_cast<unsigned __int128>(1) << 127;
  // (1 - ratio) in units of 2^-64, rounded to nearest.
  return (one - ratio + (static_cast<unsigned __int128>(1) << 62)) >> 63;
}

}  // namespace lexaret

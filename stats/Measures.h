// The lexical-diversity measures Lexaret computes along the window besides
// types, hapax legomena and entropy: their names, and their values from what
// the window counts. Each is a function of the window's length N (the lag,
// fixed for a run), its number of types V, of hapax legomena V1, of types
// seen exactly twice V2, the sum S2 of its types' squared counts, its
// entropy H and the HD-D sum; the logarithms are the correctly rounded ones
// of NaturalLog.h, worked in double-double where a difference of them would
// lose digits, so every value has the same bits on every system and lies
// within about 1e-15 of the formula evaluated exactly.
#pragma once

#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/DoubleDouble.h"
#include "stats/EnumSet.h"

namespace lexaret {

enum class TMeasure : int {
  kTtr, kGuiraud, kCttr, kHerdanC, kDugastK, kSummer, kMaas, kDugastU, kTuldava, kBrunet,
  kSichel, kMichea, kHonore, kEvenness, kYule, kSimpson, kHerdanVm, kJarvis, kHdd,
};
inline constexpr int kMeasureCount = 19;

// What a measure is computed from, besides N (the lag).
enum TMeasureInput : unsigned {
  kInputV = 1, kInputV1 = 2, kInputV2 = 4, kInputS2 = 8, kInputHddSum = 16, kInputCountLogs = 32,
};
// How a measure's per-file mean is summed, exactly:
enum class TMeanKind {
  kByTypes,      // a function of V alone: windows counted by V, each V's value once
  kOfSquares,    // of S2 alone (Yule's K, Simpson's D): the integer sum of S2 - N
  kOfHddSums,    // HD-D: the integer sum of the windows' fixed-point sums
  kByPairs,      // of V and V1 or V2: windows counted by the pair, each pair's value once
  kOfEachWindow, // any other: an exact sum of every window's value (S2 and evenness have too
                 // many values a file for counting windows by them to pay)
};

struct TMeasureInfo {
  const char* shortName;  // for --measures: "ttr"
  const char* name;       // in the files' headers: "Type-Token Ratio"
  const char* formula;    // "V / N"
  const char* undefined;  // "N = 1", or "" when always defined
  int group;              // 0: from V and N; 1: from V1 and V2; 2: from every type's count
  unsigned inputs;        // TMeasureInput bits
  TMeanKind mean;
};

// Everything Lexaret knows of each measure, in TMeasure's order: the
// window, the means, the measures dialog, --help and docs/measures.md take
// it from here (a test holds the documentation to it).
inline constexpr TMeasureInfo kMeasureTable[] = {
    {"ttr", "Type-Token Ratio", "V / N", "", 0, kInputV, TMeanKind::kByTypes},
    {"guiraud", "Guiraud's R", "V / \u221AN", "", 0, kInputV, TMeanKind::kByTypes},
    {"cttr", "Carroll's CTTR", "V / \u221A(2N)", "", 0, kInputV, TMeanKind::kByTypes},
    {"herdan-c", "Herdan's C", "ln V / ln N", "N = 1", 0, kInputV, TMeanKind::kByTypes},
    {"dugast-k", "Dugast's k", "ln V / ln ln N", "N \u2264 2", 0, kInputV, TMeanKind::kByTypes},
    {"summer", "Summer's S", "ln ln V / ln ln N", "V \u2264 1 or N \u2264 2", 0, kInputV, TMeanKind::kByTypes},
    {"maas", "Maas's a\u00B2", "(ln N \u2212 ln V) / (ln N)\u00B2", "N = 1", 0, kInputV, TMeanKind::kByTypes},
    {"dugast-u", "Dugast's U", "(ln N)\u00B2 / (ln N \u2212 ln V)", "V = N", 0, kInputV, TMeanKind::kByTypes},
    {"tuldava", "Tuldava's LN", "(1 \u2212 V\u00B2) / (V\u00B2 ln N)", "N = 1", 0, kInputV, TMeanKind::kByTypes},
    {"brunet", "Brunet's W", "N ^ (V ^ \u22120.172)", "", 0, kInputV, TMeanKind::kByTypes},
    {"sichel", "Sichel's S", "V2 / V", "", 1, kInputV | kInputV2, TMeanKind::kByPairs},
    {"michea", "Mich\u00E9a's M", "V / V2", "V2 = 0", 1, kInputV | kInputV2, TMeanKind::kByPairs},
    {"honore", "Honor\u00E9's H", "100 ln N / (1 \u2212 V1 / V)", "V1 = V", 1, kInputV | kInputV1,
     TMeanKind::kByPairs},
    {"evenness", "Evenness", "H / log2 V", "V = 1", 2, kInputV | kInputCountLogs, TMeanKind::kOfEachWindow},
    {"yule", "Yule's K", "10\u2074 (S2 \u2212 N) / N\u00B2", "", 2, kInputS2, TMeanKind::kOfSquares},
    {"simpson", "Simpson's D", "(S2 \u2212 N) / (N (N \u2212 1))", "N = 1", 2, kInputS2, TMeanKind::kOfSquares},
    {"herdan-vm", "Herdan's Vm", "\u221A(S2 / N\u00B2 \u2212 1 / V)", "", 2, kInputV | kInputS2,
     TMeanKind::kOfEachWindow},
    {"jarvis", "SD of Type Counts", "\u221A((S2 \u2212 N\u00B2 / V) / (V \u2212 1))", "V = 1", 2,
     kInputV | kInputS2, TMeanKind::kOfEachWindow},
    {"hdd", "HD-D", "\u03A3 (1 \u2212 C(N \u2212 c, n) / C(N, n)) / n over the types, c a type's count, n the sample (42)",
     "N < n",
     2, kInputHddSum, TMeanKind::kOfHddSums},
};
static_assert(std::size(kMeasureTable) == kMeasureCount);

inline const TMeasureInfo& MeasureInfo(TMeasure measure) { return kMeasureTable[static_cast<int>(measure)]; }

// A choice of measures: bit k for TMeasure k.
using TMeasureSet = TEnumSet<TMeasure>;
// The counts and sums (kInput...) the measures of `set` need, together.
unsigned SumsNeededBy(TMeasureSet set);
inline constexpr TMeasureSet kAllMeasures = TMeasureSet::First(kMeasureCount);
// The chosen measures in the table's order.
std::vector<TMeasure> MeasuresOf(TMeasureSet set);
// "ttr,yule-k" (short names, commas, any order) or "all". False, with the
// first name that is no measure's in `unknown`, when one is not known.
bool ParseMeasureList(std::string_view list, TMeasureSet& set, std::string& unknown);

// The HD-D sample by default: 42 tokens, as McCarthy & Jarvis have it.
inline constexpr std::uint32_t kHddSample = 42;
// The largest a user may choose: each distinct count's term costs a step
// per sampled token.
inline constexpr std::uint32_t kLargestHddSample = 100000;

// What a full window holds, for its measures.
struct TWindowCounts {
  std::uint64_t types = 0;        // V
  std::uint64_t hapax = 0;        // V1
  std::uint64_t dislegomena = 0;  // V2
  std::uint64_t squares = 0;      // S2
  double entropy = 0;             // H, in bits, as the series has it
  // The sum over types of c log2 c, c a type's count, in units of 2^-64,
  // each term rounded once: exact where the series' H drifts with the text.
  unsigned __int128 countLogs = 0;
  // The sum over types of 1 - C(N - c, n) / C(N, n), n the HD-D sample, in
  // units of 2^-64.
  unsigned __int128 hdd = 0;
  // Evenness, when the window has evaluated it already (the dearest
  // measure, asked for by the per-file means and by the window's record).
  bool evennessKnown = false;
  double evenness = 0;
};

// The measures of windows of one length. Values that depend on V alone
// come from tables filled as V first takes each value.
class TMeasureValues {
 public:
  explicit TMeasureValues(std::uint32_t lag, std::uint32_t hddSample = kHddSample);
  // The measure's value, or NaN where it is undefined (N/A). Inline: the
  // per-file means evaluate some of them at every window.
  double Value(TMeasure measure, const TWindowCounts& window);
  // True for the measures that depend on N and V alone.
  static bool OfTypesOnly(TMeasure measure) { return MeasureInfo(measure).mean == TMeanKind::kByTypes; }
  // Those measures' value for V types (NaN where undefined).
  double OfTypes(TMeasure measure, std::uint64_t types) {
    const std::vector<double>& table = tables_[static_cast<int>(measure)];
    if (types < table.size()) {
      const double value = table[types];
      std::uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      if (bits != kUnfilled) return value;
    }
    return FillOfTypes(measure, types);
  }
  // Evenness: H from the exact sum of c log2 c, over log2 V (V > 1).
  double Evenness(const TWindowCounts& window);

 private:
  double ComputeOfTypes(TMeasure measure, std::uint64_t types) const;
  double FillOfTypes(TMeasure measure, std::uint64_t types);
  // log2 V for evenness, tabled like OfTypes.
  double Log2OfTypes(std::uint64_t types);

  std::uint32_t lag_, hddSample_;
  TDivisor lagDivisor_;
  double lnN_;
  TDD log2N_;
  // OfTypes for V below the tables' size, filled on first use.
  static constexpr std::uint64_t kTabled = std::uint64_t{1} << 20;
  // A value not yet computed: a NaN no computation makes (they make the
  // default quiet NaN).
  static constexpr std::uint64_t kUnfilled = 0x7FF4000000000001ull;
  std::vector<double> tables_[10];
  // log2 V for evenness, the same way.
  std::vector<double> log2Types_;
  // Evenness by its exact inputs: windows of one length share few profiles
  // of counts, so the same sum of c log2 c and V come back again and again
  // (a few thousand profiles in millions of windows of 100 tokens). A
  // direct-mapped table of the last value for each, made once the values
  // are asked for often (not for a text's one value).
  struct TEvennessEntry {
    unsigned __int128 countLogs = 0;
    std::uint64_t types = 0;  // 0: empty (evenness is asked for V > 1 only)
    double value = 0;
  };
  static constexpr int kEvennessBits = 14;
  static constexpr std::uint64_t kEvennessUncached = 4096;
  std::uint64_t evennessAsked_ = 0;
  std::vector<TEvennessEntry> evennessKnown_;
  double ComputeEvenness(const TWindowCounts& window);
};

namespace detail {
// A whole double in [0, 2^128) as the integer it is, from its bits.
inline unsigned __int128 WholeOf(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  if (bits == 0) return 0;
  const int exponent = static_cast<int>(bits >> 52) - 1075;  // x = mantissa * 2^exponent
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  return exponent >= 0 ? static_cast<unsigned __int128>(mantissa) << exponent : mantissa >> -exponent;
}
// A 128-bit integer as the nearest double (ties to even), as the
// compiler's conversion gives it, without its slow library call.
inline double ToDouble(unsigned __int128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high == 0) return static_cast<double>(static_cast<std::uint64_t>(value));
  const int shift = 64 - __builtin_clzll(high) + 11;  // the bits below the 53 kept: 12 to 75
  auto mantissa = static_cast<std::uint64_t>(value >> shift);
  const unsigned __int128 dropped = value & ((static_cast<unsigned __int128>(1) << shift) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (dropped > half || (dropped == half && (mantissa & 1) != 0)) ++mantissa;  // 2^53 at most: exact
  return static_cast<double>(mantissa) * PowerOfTwo(shift);
}
}  // namespace detail

// Where a formula subtracts nearly equal quantities it is rewritten so that
// the subtraction is exact: 1 - V1/V as (V - V1)/V, S2/N^2 - 1/V as
// (V S2 - N^2)/(V N^2) in 128-bit integers (V S2 >= N^2 by Cauchy-Schwarz).
// The rest: integers exact up to the last step, then a few correctly
// rounded operations, within a few units of the last place.
inline double TMeasureValues::Value(TMeasure measure, const TWindowCounts& w) {
  constexpr double kNotAvailable = std::numeric_limits<double>::quiet_NaN();
  if (OfTypesOnly(measure)) return OfTypes(measure, w.types);
  const double v = static_cast<double>(w.types);
  const std::uint64_t n = lag_;
  switch (measure) {
    case TMeasure::kSichel: return static_cast<double>(w.dislegomena) / v;
    case TMeasure::kMichea: return w.dislegomena == 0 ? kNotAvailable : v / static_cast<double>(w.dislegomena);
    case TMeasure::kHonore:
      return w.hapax == w.types ? kNotAvailable : 100 * lnN_ * v / static_cast<double>(w.types - w.hapax);
    case TMeasure::kEvenness:
      return w.types <= 1 ? kNotAvailable : w.evennessKnown ? w.evenness : Evenness(w);
    case TMeasure::kYule:
      return 1e4 * static_cast<double>(w.squares - n) / static_cast<double>(n * n);
    case TMeasure::kSimpson:
      return n <= 1 ? kNotAvailable : static_cast<double>(w.squares - n) / static_cast<double>(n * (n - 1));
    case TMeasure::kHerdanVm:
    case TMeasure::kJarvis: {
      // (V S2 - N^2) / (V N^2), or / (V (V - 1)).
      const unsigned __int128 spread =
          static_cast<unsigned __int128>(w.types) * w.squares - static_cast<unsigned __int128>(n) * n;
      if (measure == TMeasure::kHerdanVm) {
        return std::sqrt(detail::ToDouble(spread) / detail::ToDouble(static_cast<unsigned __int128>(w.types) * (n * n)));
      }
      if (w.types <= 1) return kNotAvailable;
      return std::sqrt(detail::ToDouble(spread) /
                       detail::ToDouble(static_cast<unsigned __int128>(w.types) * (w.types - 1)));
    }
    case TMeasure::kHdd:
      return lag_ < hddSample_ ? kNotAvailable : detail::ToDouble(w.hdd) * 0x1p-64 / hddSample_;
    default:
      return kNotAvailable;
  }
}

// The terms of the HD-D sum: 1 - C(N - c, n) / C(N, n) for a type seen c
// times in a window of N tokens and a sample of n, rounded once to a
// multiple of 2^-64 (in those units); 0 for N < n, where HD-D is undefined.
unsigned __int128 HddTerm(std::uint32_t lag, std::uint32_t count, std::uint32_t sample);

// The terms of the evenness sum: c log2 c for a type seen c times, rounded
// once to a multiple of 2^-64 (in those units); the lag plays no part.
unsigned __int128 CountLogTerm(std::uint32_t lag, std::uint32_t count, std::uint32_t unused);

}  // namespace lexaret

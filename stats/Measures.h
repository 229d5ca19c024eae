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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexaret {

enum class TMeasure : int {
  kTtr, kGuiraud, kCttr, kHerdanC, kDugastK, kSummer, kMaas, kDugastU, kTuldava, kBrunet,
  kSichel, kMichea, kHonore, kEvenness, kYule, kSimpson, kHerdanVm, kJarvis, kHdd,
};
inline constexpr int kMeasureCount = 19;

struct TMeasureInfo {
  const char* shortName;  // for --measures: "ttr"
  const char* name;       // in the files' headers: "Type-Token Ratio"
  const char* formula;    // "V / N"
  const char* undefined;  // "N = 1", or "" when always defined
  int group;              // 0: from V and N; 1: from the spectrum's first rows; 2: from the whole spectrum
};
const TMeasureInfo& MeasureInfo(TMeasure measure);

// A choice of measures: bit k for TMeasure k.
using TMeasureSet = std::uint32_t;
inline constexpr TMeasureSet kAllMeasures = (TMeasureSet{1} << kMeasureCount) - 1;
inline bool Has(TMeasureSet set, TMeasure m) { return (set >> static_cast<int>(m)) & 1; }
// The chosen measures in the table's order.
std::vector<TMeasure> MeasuresOf(TMeasureSet set);
// "ttr,yule-k" (short names, commas, any order) or "all". False, with the
// first name that is no measure's in `unknown`, when one is not known.
bool ParseMeasureList(std::string_view list, TMeasureSet& set, std::string& unknown);

// The HD-D sample: 42 tokens.
inline constexpr std::uint32_t kHddSample = 42;

// What a full window holds, for its measures.
struct TWindowCounts {
  std::uint64_t types = 0;        // V
  std::uint64_t hapax = 0;        // V1
  std::uint64_t dislegomena = 0;  // V2
  std::uint64_t squares = 0;      // S2
  double entropy = 0;             // H, in bits, as the series has it
  // The sum over types of 1 - C(N - c, 42) / C(N, 42), in units of 2^-64.
  unsigned __int128 hdd = 0;
};

// The measures of windows of one length. Values that depend on V alone
// come from tables filled as V first takes each value.
class TMeasureValues {
 public:
  explicit TMeasureValues(std::uint32_t lag);
  // The measure's value, or NaN where it is undefined (N/A).
  double Value(TMeasure measure, const TWindowCounts& window);
  // True for the measures that depend on N and V alone.
  static bool OfTypesOnly(TMeasure measure) { return static_cast<int>(measure) <= static_cast<int>(TMeasure::kBrunet); }
  // Those measures' value for V types (NaN where undefined).
  double OfTypes(TMeasure measure, std::uint64_t types);

 private:
  double ComputeOfTypes(TMeasure measure, std::uint64_t types) const;

  std::uint32_t lag_;
  double lnN_, lnLnN_;
  // OfTypes for V below the tables' size, filled on first use.
  static constexpr std::uint64_t kTabled = std::uint64_t{1} << 20;
  std::vector<double> tables_[10];
  std::vector<bool> filled_[10];
  // log2 V for evenness, the same way.
  std::vector<double> log2Types_;
};

// The terms of the HD-D sum: 1 - C(N - c, 42) / C(N, 42) for a type seen c
// times in a window of N tokens, rounded once to a multiple of 2^-64 (in
// those units); 0 for N < 42, where HD-D is undefined.
unsigned __int128 HddTerm(std::uint32_t lag, std::uint32_t count);

}  // namespace lexaret

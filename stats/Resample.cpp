#include "stats/Resample.h"

#include <cmath>

#include "stats/NumberText.h"

namespace lexaret {

void TIntervals::AddToNewBin(double rounded, std::uint64_t Kolik) {
  // The bin number is 32-bit signed; larger values wrap as they would there.
  std::int64_t wide = std::fabs(rounded) < 9.2e18 ? static_cast<std::int64_t>(rounded) : 0;
  std::int32_t k = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
  if (k < 0) {
    std::size_t index = static_cast<std::size_t>(-(static_cast<std::int64_t>(k) + 1));
    if (NovaDistribuceZaporna.size() <= index) NovaDistribuceZaporna.resize(index + 1, 0);
    NovaDistribuceZaporna[index] += Kolik;
  } else {
    std::size_t index = static_cast<std::size_t>(k);
    if (NovaDistribuce.size() <= index) NovaDistribuce.resize(index + 1, 0);
    NovaDistribuce[index] += Kolik;
  }
}

void TIntervals::Clear() {
  NovaDistribuce.clear();
  NovaDistribuceZaporna.clear();
}

void TIntervals::GetOutput(std::vector<std::string>& OutputList, std::string_view decimalSeparator) const {
  const double granularity = aGranularity;
  std::string values;
  std::string counts;
  for (std::size_t i = NovaDistribuceZaporna.size(); i-- > 0;) {
    AppendReal(values, -static_cast<double>(i + 1) / granularity, decimalSeparator);
    values += '\t';
    AppendWhole(counts, NovaDistribuceZaporna[i]);
    counts += '\t';
  }
  for (std::size_t i = 0; i < NovaDistribuce.size(); ++i) {
    AppendReal(values, static_cast<double>(i) / granularity, decimalSeparator);
    values += '\t';
    AppendWhole(counts, NovaDistribuce[i]);
    counts += '\t';
  }
  OutputList.push_back(std::move(values));
  OutputList.push_back(std::move(counts));
}

}  // namespace lexaret

/*
 * Grows the two halves of the histogram on demand and turns them into text or numbers. Each output
 * walks the negative half backwards and then the other forwards, so values and counts line up
 * field by field.
 */
#include "stats/Resample.h"

#include <cmath>

#include "numeric/NumberText.h"

namespace lexaret {

// Negative values come here even when their bin exists, hence the size checks below. NaN,
// infinities and magnitudes from 9.2e18 up count in bin 0, as their conversion to 64 bits could be
// undefined.
void TIntervals::AddToNewBin(double rounded, std::uint64_t Kolik) {
  // The bin number is 32-bit signed; larger values wrap as they would there.
  std::int64_t wide = std::fabs(rounded) < 9.2e18 ? static_cast<std::int64_t>(rounded) : 0;
  // Only the low 32 bits stay: 4294967295 becomes -1 and counts as negative.
  std::int32_t k = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
  if (k < 0) {
    // Bin -1 goes to index 0, bin -3 to index 2.
    std::size_t index = static_cast<std::size_t>(-(static_cast<std::int64_t>(k) + 1));
    if (NovaDistribuceZaporna.size() <= index) NovaDistribuceZaporna.resize(index + 1, 0);
    NovaDistribuceZaporna[index] += Kolik;
  } else {
    std::size_t index = static_cast<std::size_t>(k);
    // Bins skipped over start at zero and are written out too, so the outputs have no gaps.
    if (NovaDistribuce.size() <= index) NovaDistribuce.resize(index + 1, 0);
    NovaDistribuce[index] += Kolik;
  }
}

void TIntervals::Clear() {
  NovaDistribuce.clear();
  NovaDistribuceZaporna.clear();
}

namespace {

// Pieces of about this many bytes go out at a time.
constexpr std::size_t kPiece = 1 << 16;

// `out` must be done with the text when it returns, since the piece is then emptied for reuse.
void FlushIfFull(std::string& piece, TIntervals::TTextOut out) {
  if (piece.size() < kPiece) return;
  out(piece);
  piece.clear();
}

}  // namespace

void TIntervals::WriteValues(TTextOut out, std::string_view decimalSeparator) const {
  const double granularity = aGranularity;
  std::string piece;
  for (std::size_t i = NovaDistribuceZaporna.size(); i-- > 0;) {
    // With granularity 10, index 2 is bin -3 and gives -0.3.
    AppendReal(piece, -static_cast<double>(i + 1) / granularity, decimalSeparator);
    piece += '\t';
    FlushIfFull(piece, out);
  }
  for (std::size_t i = 0; i < NovaDistribuce.size(); ++i) {
    AppendReal(piece, static_cast<double>(i) / granularity, decimalSeparator);
    piece += '\t';
    FlushIfFull(piece, out);
  }
  if (!piece.empty()) out(piece);
}

void TIntervals::WriteCounts(TTextOut out) const {
  std::string piece;
  for (std::size_t i = NovaDistribuceZaporna.size(); i-- > 0;) {
    AppendWhole(piece, NovaDistribuceZaporna[i]);
    piece += '\t';
    FlushIfFull(piece, out);
  }
  for (std::size_t i = 0; i < NovaDistribuce.size(); ++i) {
    AppendWhole(piece, NovaDistribuce[i]);
    piece += '\t';
    FlushIfFull(piece, out);
  }
  // An empty histogram never calls `out`.
  if (!piece.empty()) out(piece);
}

void TIntervals::Bins(std::vector<double>& values, std::vector<std::uint64_t>& counts) const {
  const double granularity = aGranularity;
  values.clear();
  counts.clear();
  for (std::size_t i = NovaDistribuceZaporna.size(); i-- > 0;) {
    values.push_back(-static_cast<double>(i + 1) / granularity);
    counts.push_back(NovaDistribuceZaporna[i]);
  }
  for (std::size_t i = 0; i < NovaDistribuce.size(); ++i) {
    values.push_back(static_cast<double>(i) / granularity);
    counts.push_back(NovaDistribuce[i]);
  }
}

void TIntervals::GetOutput(std::vector<std::string>& OutputList, std::string_view decimalSeparator) const {
  std::string line;
  auto append = [&](std::string_view text) { line += text; };
  WriteValues(TTextOut::Of(append), decimalSeparator);
  OutputList.push_back(std::move(line));
  // A moved-from string has unspecified content, so it is emptied before the counts are appended.
  line.clear();
  WriteCounts(TTextOut::Of(append));
  OutputList.push_back(std::move(line));
}

}  // namespace lexaret

// The chosen lexical-diversity measures of a run, on the window's thread:
// a line of them for every series line (STEM-Measures.txt, written as the
// series is) and each input file's means over its full windows, for
// STEM-MeasureMeans.txt. The window owns it only when measures are
// chosen; otherwise none of this exists and the run is what it always was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale.h"
#include "stats/ExactSum.h"
#include "stats/Measures.h"
#include "stats/NumberText.h"
#include "stats/SeriesWriter.h"

namespace lexaret {

inline constexpr char16_t kMeasuresSuffix[] = u"-Measures.txt";
// Ends in a word no other result's suffix ends in, so that no stem's file
// can be another stem's ("X" + "MeasuresAverage.txt", the name of earlier
// versions, was "XMeasures" + "Average.txt").
inline constexpr char16_t kMeasureMeansSuffix[] = u"-MeasureMeans.txt";
inline constexpr char16_t kOldMeasureMeansSuffix[] = u"MeasuresAverage.txt";

class TMeasureTrack {
 public:
  // Creates the measures file `name` with its header line (throws
  // TError::CannotCreate when it cannot be).
  TMeasureTrack(std::u16string_view name, std::uint32_t lag, TMeasureSet measures, TLocaleRef locale);

  // A full window ending at token `token`: its line when `writeLine`, its
  // values into the current file's means when `inFile` (it lies wholly
  // inside the file).
  void OnWindow(std::uint64_t token, const TWindowCounts& window, bool writeLine, bool inFile) {
    if (writeLine) WriteLine(token, window);
    if (inFile && meansWanted_) AddToMeans(window);
  }
  // Whether the means are still to be exported: the second pass's are
  // never written, so they need not be summed.
  void SetMeansWanted(bool wanted) { meansWanted_ = wanted; }
  // "File Name<TAB>Number Of Tokens<TAB>" and the chosen measures' names.
  std::string MeansHeader() const;
  // The means of the windows since the last call (UTF-8, TAB-separated, N/A
  // where no window counts), then resets them.
  std::string ExportMeansAndResetThem();
  void Flush() { writer_->Flush(); }
  // The measures file's size so far; any thread may ask.
  std::uint64_t Bytes() const { return writer_->BytesOut(); }
  // A new measures file, the means reset (TError::CannotCreate and nothing
  // changed when the file cannot be created).
  void Clear();

 private:
  void WriteHeader();
  void WriteLine(std::uint64_t token, const TWindowCounts& window);
  // The value's text, N/A for NaN; returns the end.
  char* WriteValue(char* out, double value) const;
  void AddToMeans(const TWindowCounts& window);
  // Makes windowsWithTypes_ take `types` in.
  void WidenTypesTable(std::uint64_t types);

  TMeasureValues values_;
  std::vector<TMeasure> chosen_;  // in the table's order
  std::unique_ptr<TSeriesWriter> writer_;
  TLocaleRef locale_;
  std::uint32_t lag_;
  bool meansWanted_ = true;
  // The texts of the measures that depend on one integer (V, or S2 - N),
  // by that integer below kCachedTexts, made on first use: a number's text
  // is most of a line's cost.
  struct TText {
    char bytes[kMaxNumberText + 8];
    std::uint8_t length = 0;
  };
  static constexpr std::uint64_t kCachedTexts = std::uint64_t{1} << 16;
  std::vector<TText> texts_[kMeasureCount];

  // The current file's sums. Measures of V alone: how many windows had
  // each V (from typesBase_ on), evaluated at the file's end.
  std::vector<std::uint64_t> windowsWithTypes_;
  std::uint64_t typesBase_ = 0;
  // Yule's K and Simpson's D: the sum of S2 - N, exact.
  unsigned __int128 squaresSum_ = 0;
  // HD-D: the sum of the windows' sums, 192 bits.
  unsigned __int128 hddLow_ = 0;
  std::uint64_t hddHigh_ = 0;
  std::uint64_t windows_ = 0;
  // The others: the exact sum of their values and the windows where defined.
  struct TSum {
    TMeasure measure;
    TExactSum sum;
    std::uint64_t windows = 0;
  };
  std::vector<TSum> sums_;
};

}  // namespace lexaret

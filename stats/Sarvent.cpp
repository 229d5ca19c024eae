// The window is updated incrementally. When a word's count in the window
// goes from c - 1 to c, the window's entropy H = sum over words of
// -(c/L) log2(c/L) changes by EntropyTerm(c) - EntropyTerm(c - 1); when it
// goes from d + 1 to d, by EntropyTerm(d) - EntropyTerm(d + 1). Each update is
// done as (H + a) - b in that order, the entering token before the leaving
// one, so the published figures carry exactly the rounding of these
// operations (a window whose entropy is 0 may read as a tiny residue such as
// 4.44089209850063E-16). log2 is taken as ln(x) * 1.4426950408889634.
//
// The same word can enter and leave with one token: its count goes up, then
// down, and the counters end unchanged while the entropy gets both updates.
#include "stats/Sarvent.h"

#include <cmath>

#include "platform/Error.h"
#include "platform/Locale.h"
#include "platform/Utf8.h"
#include "stats/NumberText.h"

namespace lexaret {
namespace {

constexpr double kOneOverLn2 = 1.4426950408889634;
constexpr char kSeriesHeader[] =
    "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

// A real division that fails, as the statistics require, on a zero divisor.
double Divide(double dividend, double divisor) {
  if (divisor == 0) throw dividend == 0 ? TError::InvalidOperation() : TError::DivisionByZero();
  return dividend / divisor;
}

}  // namespace

TSarvent::TSarvent(std::u16string aFileName, bool CaseSensitive, THow Formating, std::uint32_t aLagLength,
                   std::uint32_t aOutputEvery)
    : LagLength(aLagLength),
      FileName(std::move(aFileName)),
      OutputEvery(aOutputEvery),
      ProcessText(TMainFN::Bind<&TSarvent::ProcessToken>(this), !CaseSensitive, Formating) {
  entropyTerms_.push_back(0);  // c = 0 is never asked for
  CreateSeries();
}

TSarvent::~TSarvent() = default;

void TSarvent::CreateSeries() {
  Series.reset();
  auto series = std::make_unique<TOutputFile>(FileName + kSeriesSuffix);
  series->Write(kSeriesHeader, sizeof kSeriesHeader - 1);
  Series = std::move(series);
}

double TSarvent::GrowEntropyTerms(std::uint32_t c) {
  const double lag = LagLength;
  while (entropyTerms_.size() <= c) {
    const double count = static_cast<double>(entropyTerms_.size());
    const double q = Divide(count, lag);
    const double lg = std::log(q) * kOneOverLn2;
    entropyTerms_.push_back(Divide(-count, lag) * lg);
  }
  return entropyTerms_[c];
}

void TSarvent::ProcessToken(std::u16string_view Token, TPosition, TPosition, std::int32_t, TToT) {
  ++Actual.NumberOfTokens;
  ++Total.NumberOfTokens;
  const std::uint32_t cell = Dictionary.FindOrAdd(Token);
  if (Dictionary.Grew()) {
    // The table moved its cells: the window follows them.
    for (std::uint32_t& held : ExaminedText) held = Dictionary.Renumbered(held);
  }
  const std::uint32_t c = ++Dictionary.Cell(cell).Count;
  if (c == 1) {
    ++Actual.NumberOfTypes;
    ++Actual.NumberofHapax;
    Actual.Entropy = Actual.Entropy + EntropyTerm(1);
  } else {
    const double a = EntropyTerm(c);
    const double b = EntropyTerm(c - 1);
    Actual.Entropy = (Actual.Entropy + a) - b;
    if (c == 2) --Actual.NumberofHapax;
  }

  // The queue takes the token; when it then holds one more than the lag, its
  // oldest token leaves. The ring holds at most LagLength cells, so the
  // leaving token's slot takes the entering one.
  if (ExaminedText.size() < LagLength) {
    ExaminedText.push_back(cell);
  } else {
    const std::uint32_t leaving = ExaminedText[head_];
    ExaminedText[head_] = cell;
    if (++head_ == ExaminedText.size()) head_ = 0;
    const std::uint32_t d = --Dictionary.Cell(leaving).Count;
    if (d == 0) {
      --Actual.NumberOfTypes;
      --Actual.NumberofHapax;
      Actual.Entropy = Actual.Entropy - EntropyTerm(1);
    } else {
      const double a = EntropyTerm(d);
      const double b = EntropyTerm(d + 1);
      Actual.Entropy = (Actual.Entropy + a) - b;
      if (d == 1) ++Actual.NumberofHapax;
    }
  }

  if (ExaminedText.size() != LagLength) return;  // the window is not full yet
  ++TokensCounter;
  NumberOfTypes.PridejKDistribuci(static_cast<double>(Actual.NumberOfTypes), 1);
  NumberofHapax.PridejKDistribuci(static_cast<double>(Actual.NumberofHapax), 1);
  Entropy.PridejKDistribuci(Actual.Entropy, 1);
  if (TokensCounter == OutputEvery) {
    WriteSeriesLine();
    TokensCounter = 0;
  }
  // Only windows wholly inside the current file count toward its averages.
  if (Total.NumberOfTokens >= LagLength) {
    Total.NumberOfTypes += Actual.NumberOfTypes;
    Total.NumberofHapax += Actual.NumberofHapax;
    Total.Entropy = Total.Entropy + Actual.Entropy;
    ++NumberOfWindowsInText;
  }
}

void TSarvent::WriteSeriesLine() {
  char line[4 * kMaxNumberText + 8];
  char* out = WriteWhole(line, Actual.NumberOfTokens);
  *out++ = '\t';
  out = WriteWhole(out, Actual.NumberOfTypes);
  *out++ = '\t';
  out = WriteWhole(out, Actual.NumberofHapax);
  *out++ = '\t';
  out = WriteReal(out, Actual.Entropy);
  *out++ = '\r';
  *out++ = '\n';
  // Straight to the system, so the file is complete up to its last line at
  // every moment.
  Series->Write(line, static_cast<std::size_t>(out - line));
}

std::string TSarvent::ExportAveragesAndResetThem() {
  std::string text;
  AppendWhole(text, Total.NumberOfTokens);
  text += '\t';
  if (Total.NumberOfTokens < LagLength) {
    text += "N/A\tN/A\tN/A";
  } else {
    const double windows = static_cast<double>(NumberOfWindowsInText);
    AppendReal(text, Divide(static_cast<double>(Total.NumberOfTypes), windows));
    text += '\t';
    AppendReal(text, Divide(static_cast<double>(Total.NumberofHapax), windows));
    text += '\t';
    AppendReal(text, Divide(Total.Entropy, windows));
  }
  Total = TPositionResults{};
  NumberOfWindowsInText = 0;
  return text;
}

void TSarvent::ExportToFile() {
  std::vector<std::string> lines;
  lines.push_back("Number of Types Distribution");
  NumberOfTypes.GetOutput(lines);
  lines.push_back("Number of Hapax Legomena Distribution");
  NumberofHapax.GetOutput(lines);
  lines.push_back("Entropy Distribution");
  Entropy.GetOutput(lines);

  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  const bool utf8 = CodePageIsUtf8(CurrentLocale().codePage);
  std::string bytes = utf8 ? "\xEF\xBB\xBF" + text : EncodeInCodePage(text);

  TOutputFile file(FileName + kDistributionSuffix);
  try {
    file.Write(bytes);
    file.Close();
  } catch (const TError&) {
    throw TError::StreamWrite();
  }
}

void TSarvent::Clear() {
  ExaminedText.clear();
  head_ = 0;
  Dictionary.Clear();
  CreateSeries();
  Actual = TPositionResults{};
  Total = TPositionResults{};
  NumberOfWindowsInText = 0;
  NumberOfTypes.Clear();
  NumberofHapax.Clear();
  Entropy.Clear();
  TokensCounter = 0;
}

}  // namespace lexaret

// The window is updated incrementally. When a word's count in the window
// goes from c - 1 to c, the window's entropy H = sum over words of
// -(c/L) log2(c/L) changes by EntropyTerm(c) - EntropyTerm(c - 1); when it
// goes from d + 1 to d, by EntropyTerm(d) - EntropyTerm(d + 1). Each update is
// done as (H + a) - b in that order, the entering token before the leaving
// one, so the published figures carry exactly the rounding of these
// operations (a window whose entropy is 0 may read as a tiny residue such as
// 4.44089209850063E-16). log2 is taken as ln(x) * 1.4426950408889634, with
// the correctly rounded ln of NaturalLog.h, so that every system gives the
// same bits.
//
// The same word can enter and leave with one token: its count goes up, then
// down, and the counters end unchanged while the entropy gets both updates.
#include "stats/Sarvent.h"

#include "platform/Error.h"
#include "platform/Locale.h"
#include "stats/NaturalLog.h"
#include "stats/NumberText.h"

namespace lexaret {
namespace {

constexpr double kOneOverLn2 = 1.4426950408889634;
constexpr std::string_view kSeriesHeader =
    "Number of Tokens\tNumber of Types\tNumber of Hapax Legomena\tEntropy\r\n";

// A real division that fails, as the statistics require, on a zero divisor.
double Divide(double dividend, double divisor) {
  if (divisor == 0) throw dividend == 0 ? TError::InvalidOperation() : TError::DivisionByZero();
  return dividend / divisor;
}

}  // namespace

TSarvent::TSarvent(std::u16string aFileName, bool CaseSensitive, THow Formating, std::uint32_t aLagLength,
                   std::uint32_t aOutputEvery, TLocaleRef locale)
    : LagLength(aLagLength),
      locale_(std::move(locale)),
      FileName(std::move(aFileName)),
      OutputEvery(aOutputEvery),
      ProcessText(TMainFN::Bind<&TSarvent::ProcessToken>(this), !CaseSensitive, Formating, locale_),
      pipe_(TTokenPipe::TSink::Bind<&TSarvent::CountBlock>(this)) {
  entropyTerms_.push_back(0);  // c = 0 is never asked for
  ProcessText.SetTextEnd(TTextEndFN::Bind<&TSarvent::CountPending>(this));
  CreateSeries();
}

TSarvent::~TSarvent() {
  // The window's thread finishes what it was given while every member it
  // uses is still there; the series writer then writes it out.
  try {
    pipe_.Drain();
  } catch (...) {
    // A failure of the window is the failed run's own; it was reported.
  }
}

void TSarvent::CreateSeries() {
  auto series = std::make_unique<TSeriesWriter>(FileName + kSeriesSuffix);
  series->Write(kSeriesHeader);
  Series = std::move(series);
}

double TSarvent::GrowEntropyTerms(std::uint32_t c) {
  const double lag = LagLength;
  while (entropyTerms_.size() <= c) {
    const double count = static_cast<double>(entropyTerms_.size());
    const double q = Divide(count, lag);
    const double lg = NaturalLog(q) * kOneOverLn2;
    entropyTerms_.push_back(Divide(-count, lag) * lg);
  }
  return entropyTerms_[c];
}

void TSarvent::ProcessToken(std::u16string_view Token, TPosition, TPosition, std::int32_t, TToT) {
  const std::uint32_t hash = Dictionary.Hash(Token);
  Dictionary.Prefetch(hash);
  if (pendingCount_ == kPendingDepth) {
    TPendingToken& oldest = pending_[pendingHead_];
    pendingHead_ = (pendingHead_ + 1) % kPendingDepth;
    --pendingCount_;
    pipe_.Push(Dictionary.FindOrAdd(oldest.units, oldest.hash));
  }
  TPendingToken& kept = pending_[(pendingHead_ + pendingCount_) % kPendingDepth];
  kept.units.assign(Token);
  kept.hash = hash;
  ++pendingCount_;
  if ((++handedTokens_ & 0xFFFFF) == 0) tokenProgress_(handedTokens_);
}

void TSarvent::CountPending() {
  while (pendingCount_ > 0) {
    TPendingToken& oldest = pending_[pendingHead_];
    pendingHead_ = (pendingHead_ + 1) % kPendingDepth;
    --pendingCount_;
    pipe_.Push(Dictionary.FindOrAdd(oldest.units, oldest.hash));
  }
  pipe_.Drain();
}

void TSarvent::CountBlock(const std::uint32_t* numbers, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) CountNumber(numbers[k]);
}

void TSarvent::CountNumber(std::uint32_t number) {
  // The figures live in locals while they change: the stores into the
  // counts and the histograms could otherwise alias the fields and force
  // the compiler to reload them.
  std::uint64_t types = Actual.NumberOfTypes;
  std::uint64_t hapax = Actual.NumberofHapax;
  double entropy = Actual.Entropy;
  const std::uint32_t lag = LagLength;
  ++Actual.NumberOfTokens;
  const std::uint64_t fileTokens = ++Total.NumberOfTokens;

  // Numbers come densely: a word's first coming is the next number.
  if (number == counts_.size()) counts_.push_back(0);
  const std::uint32_t c = ++counts_[number];
  if (c == 1) {
    ++types;
    ++hapax;
    entropy = entropy + EntropyTerm(1);
  } else {
    const double a = EntropyTerm(c);
    const double b = EntropyTerm(c - 1);
    entropy = (entropy + a) - b;
    if (c == 2) --hapax;
  }

  // The queue takes the token; when it then holds one more than the lag, its
  // oldest token leaves. The ring holds at most LagLength numbers, so the
  // leaving token's slot takes the entering one.
  std::size_t windowSize = ExaminedText.size();
  if (windowSize < lag) {
    ExaminedText.push_back(number);
    ++windowSize;
  } else {
    std::uint32_t& oldest = ExaminedText[head_];
    const std::uint32_t leaving = oldest;
    oldest = number;
    if (++head_ == windowSize) head_ = 0;
    const std::uint32_t d = --counts_[leaving];
    if (d == 0) {
      --types;
      --hapax;
      entropy = entropy - EntropyTerm(1);
    } else {
      const double a = EntropyTerm(d);
      const double b = EntropyTerm(d + 1);
      entropy = (entropy + a) - b;
      if (d == 1) ++hapax;
    }
  }
  Actual.NumberOfTypes = types;
  Actual.NumberofHapax = hapax;
  Actual.Entropy = entropy;

  if (windowSize != lag) return;  // the window is not full yet
  NumberOfTypes.AddWhole(types);
  NumberofHapax.AddWhole(hapax);
  Entropy.PridejKDistribuci(entropy, 1);
  if (++TokensCounter == OutputEvery) {
    WriteSeriesLine();
    TokensCounter = 0;
  }
  // Only windows wholly inside the current file count toward its averages.
  if (fileTokens >= lag) {
    Total.NumberOfTypes += types;
    Total.NumberofHapax += hapax;
    Total.Entropy = Total.Entropy + entropy;
    ++NumberOfWindowsInText;
  }
}

void TSarvent::WriteSeriesLine() {
  static_assert(4 * kMaxNumberText + 8 <= TSeriesWriter::kMaxLine);
  char* out = WriteWhole(Series->LineRoom(), Actual.NumberOfTokens);
  *out++ = '\t';
  out = WriteWhole(out, Actual.NumberOfTypes);
  *out++ = '\t';
  out = WriteWhole(out, Actual.NumberofHapax);
  *out++ = '\t';
  out = WriteReal(out, Actual.Entropy, locale_->DecimalSeparatorUtf8());
  *out++ = '\r';
  *out++ = '\n';
  Series->LineWritten(out);
}

void TSarvent::FlushSeries() {
  CountPending();
  Series->Flush();
}

std::string TSarvent::ExportAveragesAndResetThem() {
  CountPending();
  std::string text;
  AppendWhole(text, Total.NumberOfTokens);
  text += '\t';
  if (Total.NumberOfTokens < LagLength) {
    text += "N/A\tN/A\tN/A";
  } else {
    const double windows = static_cast<double>(NumberOfWindowsInText);
    const std::string& separator = locale_->DecimalSeparatorUtf8();
    AppendReal(text, Divide(static_cast<double>(Total.NumberOfTypes), windows), separator);
    text += '\t';
    AppendReal(text, Divide(static_cast<double>(Total.NumberofHapax), windows), separator);
    text += '\t';
    AppendReal(text, Divide(Total.Entropy, windows), separator);
  }
  Total = TPositionResults{};
  NumberOfWindowsInText = 0;
  return text;
}

void TSarvent::ExportToFile() {
  FlushSeries();
  std::vector<std::string> lines;
  lines.push_back("Number of Types Distribution");
  const std::string& separator = locale_->DecimalSeparatorUtf8();
  NumberOfTypes.GetOutput(lines, separator);
  lines.push_back("Number of Hapax Legomena Distribution");
  NumberofHapax.GetOutput(lines, separator);
  lines.push_back("Entropy Distribution");
  Entropy.GetOutput(lines, separator);

  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  std::string bytes = locale_->CodePageIsUtf8() ? "\xEF\xBB\xBF" + text : locale_->EncodeInCodePage(text);

  TOutputFile file(FileName + kDistributionSuffix);
  try {
    file.Write(bytes);
    file.Close();
  } catch (const TError&) {
    throw TError::StreamWrite().WhileWriting(file.Name());
  }
}

void TSarvent::Clear() {
  // What the window was given is counted into the old state and its lines
  // go to the old file. Then the new series file: when it cannot be
  // created, nothing else has changed and the object goes on as before.
  pipe_.Drain();
  Series->Recreate();
  Series->Write(kSeriesHeader);
  pendingCount_ = 0;  // tokens before Clear are forgotten like the rest
  ExaminedText.clear();
  head_ = 0;
  counts_.clear();
  Dictionary.Clear();
  handedTokens_ = 0;
  Actual = TPositionResults{};
  Total = TPositionResults{};
  NumberOfWindowsInText = 0;
  NumberOfTypes.Clear();
  NumberofHapax.Clear();
  Entropy.Clear();
  TokensCounter = 0;
}

}  // namespace lexaret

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
#include "stats/Window.h"

#include <algorithm>
#include <stdexcept>

#include "numeric/DoubleDouble.h"
#include "numeric/NaturalLog.h"
#include "platform/Error.h"

namespace lexaret {
double StatisticsDivide(double dividend, double divisor) {
  if (divisor == 0) throw dividend == 0 ? TError::InvalidOperation() : TError::DivisionByZero();
  return dividend / divisor;
}

TWindow::TWindow(TWindowSink& sink, std::uint32_t aLagLength, std::uint32_t aOutputEvery, TMeasureSet measures,
                 const TMeasureOptions& options)
    : sink_(sink),
      columns_(sink.Columns()),
      LagLength(aLagLength),
      OutputEvery(aOutputEvery),
      hddTerms_(HddTerm, aLagLength, options.hddSample, kTabledTerms),
      countLogTerms_(CountLogTerm, aLagLength, 0, kTabledTerms),
      hddSample_(options.hddSample) {
  entropyTerms_.push_back(0);  // a count of 0 adds nothing
  if (!measures.Empty()) {
    means_ = std::make_unique<TMeasureMeans>(LagLength, measures, hddSample_);
    // The sums only the chosen measures need; the HD-D sum only where it
    // is defined.
    const unsigned inputs = SumsNeededBy(measures);
    keepHdd_ = (inputs & kInputHddSum) != 0 && LagLength >= hddSample_;
    keepCountLogs_ = (inputs & kInputCountLogs) != 0;
    if (keepCountLogs_) evenness_ = std::make_unique<TMeasureValues>(LagLength, hddSample_);
  }
}

double TWindow::ComputeEntropyTerm(std::uint32_t c) const {
  const double lag = LagLength;
  const double count = static_cast<double>(c);
  const double q = StatisticsDivide(count, lag);
  const double lg = NaturalLog(q) * kOneOverLn2.hi;
  return StatisticsDivide(-count, lag) * lg;
}

double TWindow::UntabledEntropyTerm(std::uint32_t c) {
  if (c < kTabledTerms) {
    // Counts rise one at a time: the table grows by one term now and then.
    while (entropyTerms_.size() <= c) {
      entropyTerms_.push_back(ComputeEntropyTerm(static_cast<std::uint32_t>(entropyTerms_.size())));
    }
    return entropyTerms_[c];
  }
  TRecentTerm& recent = recentTerms_[c & 1];
  if (recent.count != c) recent = {c, ComputeEntropyTerm(c)};
  return recent.term;
}

template <bool kMeasures, bool kDistributions>
void TWindow::CountNumber(std::uint32_t number) {
  // The figures live in locals while they change: the stores into the
  // counts and the histograms could otherwise alias the fields and force
  // the compiler to reload them.
  std::uint64_t types = Actual.NumberOfTypes;
  std::uint64_t hapax = Actual.NumberofHapax;
  double entropy = Actual.Entropy;
  if (number >= words_) {
    if (number != words_) NumberOutOfOrder();
    ++words_;
    if (counts_.size() < words_) counts_.resize(std::size_t{words_} * 2, 0);
  }
  const std::uint32_t lag = LagLength;
  ++Actual.NumberOfTokens;
  const std::uint64_t fileTokens = ++Total.NumberOfTokens;

  const std::uint32_t c = ++counts_[number];
  if constexpr (kMeasures) {
    squares_ += 2 * std::uint64_t{c} - 1;
    dislegomena_ += (c == 2);
    dislegomena_ -= (c == 3);
    if (keepHdd_) hdd_ += hddTerms_.Of(c) - hddTerms_.Of(c - 1);
    if (keepCountLogs_) countLogs_ += countLogTerms_.Of(c) - countLogTerms_.Of(c - 1);
  }
  // One road for every count, without branches on it: a word's repeats
  // within the window come at random. The term of a count of 0 is 0, and
  // x + 0 and x - 0 are x (a zero's sign never shows), so a new word's
  // (entropy + T(1)) - T(0) has the same bits as entropy + T(1).
  types += (c == 1);
  hapax = hapax + (c == 1) - (c == 2);
  entropy = (entropy + EntropyTerm(c)) - EntropyTerm(c - 1);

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
    if constexpr (kMeasures) {
      squares_ -= 2 * std::uint64_t{d} + 1;
      dislegomena_ += (d == 2);
      dislegomena_ -= (d == 1);
      if (keepHdd_) hdd_ -= hddTerms_.Of(d + 1) - hddTerms_.Of(d);
      if (keepCountLogs_) countLogs_ -= countLogTerms_.Of(d + 1) - countLogTerms_.Of(d);
    }
    types -= (d == 0);
    hapax = hapax - (d == 0) + (d == 1);
    entropy = (entropy + EntropyTerm(d)) - EntropyTerm(d + 1);
  }
  Actual.NumberOfTypes = types;
  Actual.NumberofHapax = hapax;
  Actual.Entropy = entropy;

  if (windowSize != lag) return;  // the window is not full yet
  if constexpr (kDistributions) {
    NumberOfTypes.AddWhole(types);
    NumberofHapax.AddWhole(hapax);
    Entropy.PridejKDistribuci(entropy, 1);
  }
  const bool writeLine = ++TokensCounter == OutputEvery;
  if constexpr (!kMeasures) {
    if (writeLine) {
      TokensCounter = 0;
      if (columns_ != nullptr) {
        columns_->Add(Actual.NumberOfTokens, types, hapax, entropy);
      } else {
        Report(Actual.NumberOfTokens, types, hapax, entropy, nullptr);
      }
    }
  } else {
    TWindowCounts counts;
    counts.types = types;
    counts.hapax = hapax;
    counts.dislegomena = dislegomena_;
    counts.squares = squares_;
    counts.entropy = entropy;
    counts.hdd = hdd_;
    counts.countLogs = countLogs_;
    const bool meansWanted = fileTokens >= lag && means_->Wanted();
    // Evenness once, here, when the means want it (the record then carries
    // it); a record alone leaves it to its sink, which may make it on a
    // thread of its own.
    if (keepCountLogs_ && types > 1 && meansWanted) {
      counts.evenness = evenness_->Evenness(counts);
      counts.evennessKnown = true;
    }
    if (writeLine) {
      TokensCounter = 0;
      Report(Actual.NumberOfTokens, types, hapax, entropy, &counts);
    }
    if (meansWanted) means_->Add(counts);
  }
  // Only windows wholly inside the current file count toward its averages.
  if (fileTokens >= lag) {
    Total.NumberOfTypes += types;
    Total.NumberofHapax += hapax;
    Total.Entropy = Total.Entropy + entropy;
    ++NumberOfWindowsInText;
  }
}

void TWindow::Report(std::uint64_t token, std::uint64_t types, std::uint64_t hapax, double entropy,
                     const TWindowCounts* counts) {
  sink_.Window({token, types, hapax, entropy, counts});
}

void TWindow::NumberOutOfOrder() {
  // Numbers come densely; anything else is the caller's fault, never a
  // count written past the table.
  throw std::logic_error("the window was given a word number out of order");
}

bool TWindow::PrepareFullRoad() {
  // A count in the window reaches the lag + 1 at most (the entering token
  // is counted before the oldest leaves).
  if (std::uint64_t{LagLength} + 2 > kTabledTerms) {
    fullRoadRefused_ = true;
    return false;
  }
  UntabledEntropyTerm(LagLength + 1);
  if (means_) {
    windows_.resize(kRecords);
    // A count in a full window reaches the lag + 1 at most: nothing asks
    // for a term past the table from here on.
    if (keepHdd_) hddTable_ = hddTerms_.TableTo(LagLength + 1);
    if (keepCountLogs_) countLogTable_ = countLogTerms_.TableTo(LagLength + 1);
  }
  records_.resize(kRecords);
  typesBins_.resize(std::size_t{LagLength} + 1, 0);
  hapaxBins_.resize(std::size_t{LagLength} + 1, 0);
  entropyBins_.resize(kEntropyBins + 1, 0);
  entropyElsewhere_.resize(kRecords);
  return true;
}

template <bool kMeasures, bool kDistributions>
void TWindow::CountFull(const std::uint32_t* numbers, std::size_t count) {
  std::uint32_t* const ring = ExaminedText.data();
  const double* const terms = entropyTerms_.data();
  std::uint64_t* const typesBins = typesBins_.data();
  std::uint64_t* const hapaxBins = hapaxBins_.data();
  std::uint64_t* const entropyBins = entropyBins_.data();
  double* const elsewhere = entropyElsewhere_.data();
  TWindowRecord* const records = records_.data();
  const std::size_t lag = LagLength;
  const std::uint32_t every = OutputEvery;
  std::uint32_t words = words_;
  std::uint64_t types = Actual.NumberOfTypes;
  std::uint64_t hapax = Actual.NumberofHapax;
  double entropy = Actual.Entropy;
  std::uint64_t runTokens = Actual.NumberOfTokens;
  std::uint64_t fileTokens = Total.NumberOfTokens;
  std::uint64_t totalTypes = Total.NumberOfTypes;
  std::uint64_t totalHapax = Total.NumberofHapax;
  double totalEntropy = Total.Entropy;
  std::uint64_t windows = NumberOfWindowsInText;
  std::uint32_t sinceLine = TokensCounter;
  std::size_t head = head_;
  std::size_t recordCount = recordCount_;
  std::size_t elsewhereCount = elsewhereCount_;
  std::uint64_t squares = squares_, dislegomena = dislegomena_;
  unsigned __int128 hdd = hdd_, countLogs = countLogs_;
  const unsigned __int128* const hddTerms = hddTable_;
  const unsigned __int128* const logTerms = countLogTable_;
  const bool keepHdd = keepHdd_, keepCountLogs = keepCountLogs_;
  const bool meansWanted = kMeasures && means_->Wanted();
  TBlockWindow* const blockWindows = windows_.data();
  auto storeBack = [&] {
    squares_ = squares;
    dislegomena_ = dislegomena;
    hdd_ = hdd;
    countLogs_ = countLogs;
    words_ = words;
    Actual.NumberOfTypes = types;
    Actual.NumberofHapax = hapax;
    Actual.Entropy = entropy;
    Actual.NumberOfTokens = runTokens;
    Total.NumberOfTokens = fileTokens;
    Total.NumberOfTypes = totalTypes;
    Total.NumberofHapax = totalHapax;
    Total.Entropy = totalEntropy;
    NumberOfWindowsInText = windows;
    TokensCounter = sinceLine;
    head_ = head;
    recordCount_ = recordCount;
    elsewhereCount_ = elsewhereCount;
  };
  // Room for every new word this block can bring.
  if (counts_.size() < std::size_t{words} + count) {
    counts_.resize(std::max(counts_.size() * 2, std::size_t{words} + count), 0);
  }
  std::uint32_t* const table = counts_.data();
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t number = numbers[k];
    if (number > words) [[unlikely]] {
      storeBack();
      NumberOutOfOrder();
    }
    words += (number == words);
    ++runTokens;
    ++fileTokens;
    // As CountNumber: the entering token, then the leaving one.
    const std::uint32_t c = ++table[number];
    if constexpr (kMeasures) {
      squares += 2 * std::uint64_t{c} - 1;
      dislegomena += (c == 2);
      dislegomena -= (c == 3);
      if (keepHdd) hdd += hddTerms[c] - hddTerms[c - 1];
      if (keepCountLogs) countLogs += logTerms[c] - logTerms[c - 1];
    }
    types += (c == 1);
    hapax = hapax + (c == 1) - (c == 2);
    entropy = (entropy + terms[c]) - terms[c - 1];
    const std::uint32_t leaving = ring[head];
    ring[head] = number;
    head = head + 1 == lag ? 0 : head + 1;
    const std::uint32_t d = --table[leaving];
    if constexpr (kMeasures) {
      squares -= 2 * std::uint64_t{d} + 1;
      dislegomena += (d == 2);
      dislegomena -= (d == 1);
      if (keepHdd) hdd -= hddTerms[d + 1] - hddTerms[d];
      if (keepCountLogs) countLogs -= logTerms[d + 1] - logTerms[d];
    }
    types -= (d == 0);
    hapax = hapax - (d == 0) + (d == 1);
    entropy = (entropy + terms[d]) - terms[d + 1];

    if constexpr (kDistributions) {
      ++typesBins[types];
      ++hapaxBins[hapax];
      // The bin TIntervals gives it (granularity 100), when among the first
      // kEntropyBins; any other value waits aside.
      const double rounded = (entropy * 100.0 + 6755399441055744.0) - 6755399441055744.0;
      const bool binned = rounded >= 0 && rounded < static_cast<double>(kEntropyBins);
      ++entropyBins[binned ? static_cast<std::size_t>(rounded) : kEntropyBins];
      elsewhere[elsewhereCount] = entropy;
      elsewhereCount += !binned;
    }
    const bool line = ++sinceLine == every;
    if (line) sinceLine = 0;
    if constexpr (kMeasures) {
      TBlockWindow& window = blockWindows[k];
      window.counts.types = types;
      window.counts.hapax = hapax;
      window.counts.dislegomena = dislegomena;
      window.counts.squares = squares;
      window.counts.entropy = entropy;
      window.counts.hdd = hdd;
      window.counts.countLogs = countLogs;
      window.counts.evennessKnown = false;
      window.token = runTokens;
      window.line = line;
      window.means = meansWanted && fileTokens >= lag;
    } else if (line) {
      records[recordCount++] = {runTokens, types, hapax, entropy, nullptr};
    }
    if (fileTokens >= lag) {
      totalTypes += types;
      totalHapax += hapax;
      totalEntropy = totalEntropy + entropy;
      ++windows;
    }
  }
  storeBack();
  if (elsewhereCount > 0) {
    for (std::size_t k = 0; k < elsewhereCount; ++k) Entropy.PridejKDistribuci(elsewhere[k], 1);
    elsewhereCount_ = 0;
  }
}

template void TWindow::CountFull<false, false>(const std::uint32_t*, std::size_t);
template void TWindow::CountFull<false, true>(const std::uint32_t*, std::size_t);
template void TWindow::CountFull<true, false>(const std::uint32_t*, std::size_t);
template void TWindow::CountFull<true, true>(const std::uint32_t*, std::size_t);

void TWindow::HandOverWindows(std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    TBlockWindow& window = windows_[k];
    TWindowCounts& counts = window.counts;
    // Evenness once, here, when the means want it (the record then
    // carries it); a record alone leaves it to its sink, which may make it
    // on a thread of its own.
    if (keepCountLogs_ && counts.types > 1 && window.means) {
      counts.evenness = evenness_->Evenness(counts);
      counts.evennessKnown = true;
    }
    if (window.line) Report(window.token, counts.types, counts.hapax, counts.entropy, &counts);
    if (window.means) means_->Add(counts);
  }
}

void TWindow::HandOverRecords() {
  const std::size_t count = recordCount_;
  recordCount_ = 0;
  if (columns_ != nullptr) {
    for (std::size_t k = 0; k < count; ++k) {
      const TWindowRecord& r = records_[k];
      columns_->Add(r.token, r.types, r.hapax, r.entropy);
    }
  } else {
    for (std::size_t k = 0; k < count; ++k) sink_.Window(records_[k]);
  }
}

void TWindow::FoldBins() {
  auto fold = [](std::vector<std::uint64_t>& bins, std::size_t used, TIntervals& into) {
    for (std::size_t k = 0; k < used; ++k) {
      if (bins[k] != 0) into.AddToBin(k, bins[k]);
      bins[k] = 0;
    }
  };
  fold(typesBins_, typesBins_.size(), NumberOfTypes);
  fold(hapaxBins_, hapaxBins_.size(), NumberofHapax);
  // The last bin took the values counted aside.
  fold(entropyBins_, std::min(entropyBins_.size(), kEntropyBins), Entropy);
  if (!entropyBins_.empty()) entropyBins_[kEntropyBins] = 0;
}

template void TWindow::CountNumber<false, false>(std::uint32_t);
template void TWindow::CountNumber<false, true>(std::uint32_t);
template void TWindow::CountNumber<true, false>(std::uint32_t);
template void TWindow::CountNumber<true, true>(std::uint32_t);

void TWindow::EmptyWindow() {
  // Only the words in the window have a count: clearing them costs the lag,
  // not the vocabulary of all texts so far.
  for (const std::uint32_t word : ExaminedText) counts_[word] = 0;
  ExaminedText.clear();
  head_ = 0;
  fullRoad_ = false;
  Actual.NumberOfTypes = Actual.NumberofHapax = 0;
  Actual.Entropy = 0;
  TokensCounter = 0;
  dislegomena_ = 0;
  squares_ = 0;
  hdd_ = 0;
  countLogs_ = 0;
}

TFileTotals TWindow::TakeFileTotals() {
  const TFileTotals totals{Total.NumberOfTokens, NumberOfWindowsInText, Total.NumberOfTypes, Total.NumberofHapax,
                           Total.Entropy};
  Total = TPositionResults{};
  NumberOfWindowsInText = 0;
  return totals;
}

void TWindow::Clear() {
  // When the sink cannot restart, nothing else has changed and the window
  // goes on as before.
  sink_.Restart();
  if (means_) means_->Clear();
  dislegomena_ = 0;
  squares_ = 0;
  hdd_ = 0;
  countLogs_ = 0;
  ExaminedText.clear();
  head_ = 0;
  fullRoad_ = false;
  counts_.clear();
  words_ = 0;
  FoldBins();
  Actual = TPositionResults{};
  Total = TPositionResults{};
  NumberOfWindowsInText = 0;
  NumberOfTypes.Clear();
  NumberofHapax.Clear();
  Entropy.Clear();
  distributions_ = true;
  TokensCounter = 0;
}

}  // namespace lexaret

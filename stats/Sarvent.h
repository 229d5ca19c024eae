// TSarvent keeps the moving window of a processing run. It receives the
// token stream one token at a time from its own tokenizer, gives each its
// word number, and the window, on a thread of its own (TTokenPipe), brings
// its number of types, number of hapax legomena and entropy up to date
// after every token without recounting. Every full window feeds
// the three distributions, every OutputEvery-th full window becomes a line of
// the series file, and the windows that lie wholly inside one input file are
// summed for that file's averages text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "stats/Resample.h"
#include "stats/SeriesWriter.h"
#include "stats/TokenPipe.h"
#include "stats/WordDictionary.h"
#include "tokenizer/Tokenizer.h"

namespace lexaret {

inline constexpr char16_t kSeriesSuffix[] = u"-Series.txt";
inline constexpr char16_t kDistributionSuffix[] = u"Distribution.txt";

// The measures of one window (Actual) or their sums over a file's windows
// (Total). All counts are 64-bit: the sums over a file of ten million tokens
// at a lag of some thousands pass 2^32.
struct TPositionResults {
  std::uint64_t NumberOfTokens = 0;
  std::uint64_t NumberOfTypes = 0;
  std::uint64_t NumberofHapax = 0;
  double Entropy = 0;
};

class TSarvent {
 public:
  // Creates the tokenizer (lowercasing when !CaseSensitive) and the series
  // file aFileName + "-Series.txt" with its header line. Throws
  // TError::CannotCreate when the series file cannot be created. Lowercasing,
  // number text and the distribution file's code page follow `locale` only.
  TSarvent(std::u16string aFileName, bool CaseSensitive, THow Formating, std::uint32_t aLagLength,
           std::uint32_t aOutputEvery, TLocaleRef locale = ProcessLocale());
  ~TSarvent();
  TSarvent(const TSarvent&) = delete;
  TSarvent& operator=(const TSarvent&) = delete;

  // The averages text of the tokens since the last call (UTF-8, TABs between
  // the token count and the three averages, or three "N/A" when the file
  // delivered fewer tokens than the lag), then resets those sums. Once per
  // input file.
  std::string ExportAveragesAndResetThem();
  // Hands every series line written so far to the system; throws
  // TError::CannotWrite when a write of the series file failed.
  void FlushSeries();
  // Writes out the series file's lines (FlushSeries), then the
  // distribution file aFileName + "Distribution.txt". Once per run.
  void ExportToFile();
  // Back to the state right after construction, with a new series file.
  void Clear();

  // Told the number of tokens counted so far after every 2^20 tokens, so
  // that a long run can show that it moves.
  using TTokenProgress = TFunctionRef<void(std::uint64_t tokens)>;
  void SetTokenProgress(TTokenProgress progress) { tokenProgress_ = progress; }

 private:
  friend struct TSarventAccess;  // benchmarks feed tokens directly

  // The token handler: runs once per token, on the tokenizer's thread. It
  // keeps a copy of the token in a short queue and asks the processor for
  // the token's dictionary slot, then looks up the token that has waited
  // longest, whose slot has arrived by then: a lookup's wait for memory
  // overlaps the work on the tokens before it. Word numbers go into the
  // pipe strictly in token order, and the queue is emptied at the end of
  // every text, so no result and no line of the series changes.
  void ProcessToken(std::u16string_view Token, TPosition TokenBegins, TPosition TokenEnds,
                    std::int32_t FileIndex, TToT ToT);
  // At the end of a text: the queue into the pipe, and the window through
  // all of it (a failure of the window is thrown here).
  void CountPending();
  // The pipe's sink: the window's thread counts a block of word numbers.
  void CountBlock(const std::uint32_t* numbers, std::size_t count);
  // One token through the window: the updates of the figures, the
  // distributions, the series line and the file's sums. Allocation-free but
  // for a word's first coming.
  void CountNumber(std::uint32_t number);
  // -c/L * log2(c/L), from a table filled on first use.
  double EntropyTerm(std::uint32_t c) {
    return c < entropyTerms_.size() ? entropyTerms_[c] : GrowEntropyTerms(c);
  }
  double GrowEntropyTerms(std::uint32_t c);
  void CreateSeries();
  void WriteSeriesLine();

  // Tokens handed in and not yet counted, oldest at pendingHead_; each copy's
  // memory is reused from token to token.
  static constexpr std::size_t kPendingDepth = 8;
  struct TPendingToken {
    std::u16string units;
    std::uint32_t hash = 0;
  };
  TPendingToken pending_[kPendingDepth];
  std::size_t pendingHead_ = 0;
  std::size_t pendingCount_ = 0;

  TWordDictionary Dictionary;
  std::uint64_t handedTokens_ = 0;  // tokens given to the pipe, for progress

  // The window's side, touched by the pipe's thread only (and by this one
  // between drains). The window: word numbers of the last LagLength tokens,
  // oldest at head_; it grows with the tokens seen, so a huge lag costs
  // nothing up front. counts_[n]: how often word n is in the window.
  // What the window's thread writes for every token starts on a cache line
  // of its own, apart from what the tokenizer's thread writes for every
  // token: sharing a line would pass it between the cores at each token.
  alignas(64) std::vector<std::uint32_t> ExaminedText;
  std::size_t head_ = 0;
  std::vector<std::uint32_t> counts_;
  TPositionResults Actual;
  TPositionResults Total;
  std::uint64_t NumberOfWindowsInText = 0;
  std::uint32_t TokensCounter = 0;  // full windows since the last series line
  std::unique_ptr<TSeriesWriter> Series;
  TIntervals NumberOfTypes{1};
  TIntervals NumberofHapax{1};
  TIntervals Entropy{100};
  std::uint32_t LagLength;
  TLocaleRef locale_;
  // EntropyTerm(c) for c below the size; it depends on c and the lag only.
  std::vector<double> entropyTerms_;
  TTokenProgress tokenProgress_;

 public:
  std::u16string FileName;
  std::uint32_t OutputEvery;
  alignas(64) TTokenization ProcessText;

 private:
  // Last: it starts the window's thread once everything else is there.
  TTokenPipe pipe_;
};

}  // namespace lexaret

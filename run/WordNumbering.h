// The first half of the token road, on the tokenizer's thread: every token
// gets its word number from the dictionary and goes into the pipe to the
// window. It owns the dictionary; nothing of the window is touched here.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/FunctionRef.h"
#include "platform/Stop.h"
#include "run/NumberLog.h"
#include "run/NumberPipe.h"
#include "run/WordDictionary.h"
#include "tokenizer/TokenSink.h"

namespace lexaret {

class TWordNumbering {
 public:
  explicit TWordNumbering(TNumberPipe& pipe) : pipe_(pipe) {}

  // The token handler (a TMainFN): the token's text alone counts. Throws
  // the window's failure (from the pipe) and TError::Stopped once the stop
  // flag is seen.
  void ProcessToken(std::u16string_view Token, TPosition, TPosition, std::int32_t, TToT) {
    const std::uint32_t number = Dictionary.FindOrAdd(Token);
    if (log_ != nullptr) log_->Add(number);
    pipe_.Push(number);
    if ((++tokens_ & (kCheckEvery - 1)) == 0) CheckStopAndReport();
  }
  // The numbers of tokens read before, as ProcessToken would give them.
  void Replay(const std::uint32_t* numbers, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      pipe_.Push(numbers[k]);
      if ((++tokens_ & (kCheckEvery - 1)) == 0) CheckStopAndReport();
    }
  }
  // Every number from now on also goes to `log` (none: nullptr).
  void SetLog(TNumberLog* log) { log_ = log; }


  // Told the number of tokens so far after every 2^20 tokens.
  using TTokenProgress = TFunctionRef<void(std::uint64_t tokens)>;
  void SetTokenProgress(TTokenProgress progress) { progress_ = progress; }
  // Looked at every kCheckEvery tokens (with the progress, every 2^20th).
  void SetStop(const TStopFlag* stop) { stop_ = stop; }

  // Tokens numbered since construction.
  std::uint64_t Tokens() const { return tokens_; }
  // Distinct words numbered: every number given is below.
  std::size_t Words() const { return Dictionary.Size(); }
  void Clear();

  // Some milliseconds of tokens at most.
  static constexpr std::uint64_t kCheckEvery = std::uint64_t{1} << 16;

 private:
  // The stop flag at every check; the progress at every 2^20th token.
  void CheckStopAndReport();

  TNumberPipe& pipe_;
  TWordDictionary Dictionary;
  std::uint64_t tokens_ = 0;
  TTokenProgress progress_;
  const TStopFlag* stop_ = nullptr;
  TNumberLog* log_ = nullptr;
};

}  // namespace lexaret

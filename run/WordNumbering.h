// The first half of the token road, on the tokenizer's thread: every token
// gets its word number from the dictionary and goes into the pipe to the
// window. It owns the dictionary; nothing of the window is touched here.
//
// Tokens are looked up in batches: each token's key is made and its slot
// asked of the memory as it comes, and the batch is resolved in order when
// full, so a large vocabulary's slots arrive while other words are looked
// at. The numbers are the same and come in the same order as one at a
// time; the run calls Flush wherever the tokens so far must have reached
// the pipe (a file's end, a failure).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/FunctionRef.h"
#include "platform/Stop.h"
#include "run/NumberLog.h"
#include "run/NumberPipe.h"
#include "run/WordDictionary.h"
#include "tokenizer/TokenSink.h"

namespace lexaret {

// What a part of a text numbered on a thread of its own gives (see
// run/PartNumbering.h): its tokens' numbers in a dictionary of that
// thread's, and the words that dictionary did not know before, in the order
// they came, each with its key and, when its key does not hold it, its
// text.
struct TPartNumbers {
  std::vector<std::uint32_t> numbers;
  std::vector<TWordDictionary::TKey> newKeys;
  std::vector<std::uint32_t> newTextAt;  // in newTexts, for each new word
  std::vector<char16_t> newTexts;
  void Clear() {
    numbers.clear();
    newKeys.clear();
    newTextAt.clear();
    newTexts.clear();
  }
};

class TWordNumbering {
 public:
  explicit TWordNumbering(TNumberPipe& pipe) : pipe_(&pipe) { texts_.reserve(kBatch * kLongestBatched); }
  // A numbering of parts of texts: every number goes to `out` (set with
  // SetPartOutput before the first token), with the words new to this
  // numbering's dictionary, whose keys are those of a dictionary of `seed`.
  explicit TWordNumbering(std::uint64_t seed) : Dictionary(seed) { texts_.reserve(kBatch * kLongestBatched); }
  void SetPartOutput(TPartNumbers* out) { part_ = out; }

  // The token handler (a TMainFN): the token's text alone counts. Throws
  // the window's failure (from the pipe) and TError::Stopped once the stop
  // flag is seen, after the batch the stop came in.
  void ProcessToken(std::u16string_view Token, TPosition, TPosition, std::int32_t, TToT) {
    if (Token.size() > kLongestBatched) {
      // A long token is not copied aside: what waits goes first, then it.
      Flush();
      if (part_ != nullptr) {
        NumberInPart(Token, Dictionary.KeyOf(Token));
      } else {
        Resolve(Dictionary.FindOrAdd(Token));
      }
      tokens_ += 1;
      CheckAfter(tokens_ - 1);
      return;
    }
    TPending& pending = pending_[pendingCount_++];
    Dictionary.MakeKey(Token, pending.key);
    Dictionary.Prefetch(pending.key);
    if (!pending.key.inSlot) {
      // Only words kept outside their slot are read again at the look-up.
      pending.textAt = static_cast<std::uint32_t>(texts_.size());
      texts_.insert(texts_.end(), Token.begin(), Token.end());
    }
    if (pendingCount_ == kBatch) Flush();
  }
  // Every token handed in so far numbered and in the pipe.
  void Flush();
  // The numbers of tokens read before, as ProcessToken would give them.
  void Replay(const std::uint32_t* numbers, std::size_t count) {
    Flush();
    PushInSlices(numbers, count, nullptr);
  }
  // Every number from now on also goes to `log` (none: nullptr).
  void SetLog(TNumberLog* log) { log_ = log; }

  // For the parts' merge: the number of a word, by its key, as a token of
  // it would get it now, and numbers given so pushed as tokens' numbers.
  std::uint32_t NumberOf(std::u16string_view word, const TWordDictionary::TKey& key) {
    return Dictionary.FindOrAdd(word, key);
  }
  void PushNumbered(const std::uint32_t* numbers, std::size_t count) { PushInSlices(numbers, count, log_); }
  std::uint64_t Seed() const { return Dictionary.Seed(); }


  // Told the number of tokens so far after every 2^20 tokens.
  using TTokenProgress = TFunctionRef<void(std::uint64_t tokens)>;
  void SetTokenProgress(TTokenProgress progress) { progress_ = progress; }
  // Looked at every kCheckEvery tokens (with the progress, every 2^20th).
  void SetStop(const TStopFlag* stop) { stop_ = stop; }

  // Tokens numbered since construction (after a Flush: every token handed in).
  std::uint64_t Tokens() const { return tokens_; }
  // Distinct words numbered: every number given is below.
  std::size_t Words() const { return Dictionary.Size(); }
  void Clear();

  // Some milliseconds of tokens at most.
  static constexpr std::uint64_t kCheckEvery = std::uint64_t{1} << 16;

 private:
  // What measured best: enough look-ups under way to cover a miss in
  // memory, few enough that their slots stay in the cache.
  static constexpr std::size_t kBatch = 16;
  // Longer tokens (a line of the lines format) are looked up at once.
  static constexpr std::size_t kLongestBatched = 256;

  struct TPending {
    TWordDictionary::TKey key;
    std::uint32_t textAt;  // in texts_, when the key is not in its slot
  };

  void Resolve(std::uint32_t number) {
    if (log_ != nullptr) log_->Add(number);
    pipe_->Push(number);
  }
  // A part's token: its number, and the word when it is new.
  void NumberInPart(std::u16string_view word, const TWordDictionary::TKey& key);
  // The stop flag when a multiple of kCheckEvery was passed since
  // `before`; the progress when a multiple of 2^20 was.
  void CheckAfter(std::uint64_t before) {
    if (((tokens_ ^ before) & ~(kCheckEvery - 1)) != 0) CheckStopAndReport(before);
  }
  void CheckStopAndReport(std::uint64_t before);
  // Numbers into the pipe (and `log`) in slices that end where the tokens
  // pass a multiple of kCheckEvery: a stop and the progress are seen at the
  // tokens they are seen at when each token is numbered here.
  void PushInSlices(const std::uint32_t* numbers, std::size_t count, TNumberLog* log);

  TNumberPipe* pipe_ = nullptr;
  TPartNumbers* part_ = nullptr;
  TWordDictionary Dictionary;
  TPending pending_[kBatch];
  std::size_t pendingCount_ = 0;
  std::vector<char16_t> texts_;  // the batch's words kept outside their slots
  std::uint64_t tokens_ = 0;
  TTokenProgress progress_;
  const TStopFlag* stop_ = nullptr;
  TNumberLog* log_ = nullptr;
};

}  // namespace lexaret

// The pipe between the tokenizer and the window: every number reaches the
// sink once and in order, Drain waits for them, and a failure of the sink is
// reported once, at the next Drain, with nothing pushed before that Drain
// passed on after it.
#include "stats/TokenPipe.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace lexaret {
namespace {

struct TRecordingSink {
  std::vector<std::uint32_t> numbers;
  std::size_t failAt = SIZE_MAX;  // the count of numbers at which it throws
  int calls = 0;

  void Take(const std::uint32_t* block, std::size_t count) {
    ++calls;
    for (std::size_t k = 0; k < count; ++k) {
      if (numbers.size() == failAt) throw std::runtime_error("window failed");
      numbers.push_back(block[k]);
    }
  }
  TTokenPipe::TSink Sink() { return TTokenPipe::TSink::Bind<&TRecordingSink::Take>(this); }
};

TEST(TokenPipe, EveryNumberArrivesInOrderByEachDrain) {
  TRecordingSink sink;
  TTokenPipe pipe(sink.Sink());
  // Drains at a few text ends: mid-block, right after a full block, twice.
  std::uint32_t next = 0;
  for (const std::uint32_t upTo : {5u, 8192u, 8192u, 100000u, 100001u}) {
    while (next < upTo) pipe.Push(next++ * 7);
    pipe.Drain();
    ASSERT_EQ(sink.numbers.size(), upTo);
  }
  for (std::uint32_t k = 0; k < next; ++k) ASSERT_EQ(sink.numbers[k], k * 7) << k;
}

TEST(TokenPipe, AFailureIsReportedOnceAtTheNextDrainThenThePipeCarriesOn) {
  TRecordingSink sink;
  sink.failAt = 10000;
  TTokenPipe pipe(sink.Sink());
  for (std::uint32_t k = 0; k < 50000; ++k) pipe.Push(k);
  EXPECT_THROW(pipe.Drain(), std::runtime_error);
  // Nothing pushed after the failing number reached the sink.
  EXPECT_EQ(sink.numbers.size(), 10000u);
  EXPECT_EQ(sink.calls, 2);
  // Reported once; the numbers pushed after that arrive as usual.
  sink.failAt = SIZE_MAX;
  for (std::uint32_t k = 0; k < 20000; ++k) pipe.Push(k);
  EXPECT_NO_THROW(pipe.Drain());
  ASSERT_EQ(sink.numbers.size(), 30000u);
  EXPECT_EQ(sink.numbers[10000], 0u);
  EXPECT_EQ(sink.numbers.back(), 19999u);
}

TEST(TokenPipe, GoingAwayWithAFailureNotYetDrainedIsQuiet) {
  TRecordingSink sink;
  sink.failAt = 3;
  {
    TTokenPipe pipe(sink.Sink());
    for (std::uint32_t k = 0; k < 20000; ++k) pipe.Push(k);
  }
  EXPECT_EQ(sink.numbers.size(), 3u);
}

}  // namespace
}  // namespace lexaret

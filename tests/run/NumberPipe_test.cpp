// The pipe between the word numbering and the window: every number reaches
// the sink once and in order, Drain waits for them, and a failure of the
// sink is sticky: the pusher hears of it within a few blocks, every Drain
// after it reports it, and nothing reaches the sink after it. Text ends
// arrive at their places among the numbers. All of it the same whether the
// pipe has a thread of its own or not.
#include "run/NumberPipe.h"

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
  TNumberPipe::TSink Sink() { return TNumberPipe::TSink::Bind<&TRecordingSink::Take>(this); }

  // Where each text ended: the numbers taken by then.
  std::vector<std::size_t> ends;
  std::size_t failAtEnd = SIZE_MAX;  // the end at which it throws
  void End() {
    if (ends.size() == failAtEnd) throw std::runtime_error("text end failed");
    ends.push_back(numbers.size());
  }
  TNumberPipe::TEndSink EndSink() { return TNumberPipe::TEndSink::Bind<&TRecordingSink::End>(this); }
};

// Every case with the pipe's own thread, and with none (the pusher hands
// each block over itself).
class NumberPipe : public testing::TestWithParam<TPipeThread> {};
INSTANTIATE_TEST_SUITE_P(Threads, NumberPipe, testing::Values(TPipeThread::kOwn, TPipeThread::kPusher),
                         [](const testing::TestParamInfo<TPipeThread>& info) {
                           return info.param == TPipeThread::kOwn ? "OwnThread" : "Pusher";
                         });

TEST_P(NumberPipe, EveryNumberArrivesInOrderByEachDrain) {
  TRecordingSink sink;
  TNumberPipe pipe(sink.Sink(), {}, GetParam());
  // Drains at a few text ends: mid-block, right after a full block, twice.
  std::uint32_t next = 0;
  for (const std::uint32_t upTo : {5u, 8192u, 8192u, 100000u, 100001u}) {
    while (next < upTo) pipe.Push(next++ * 7);
    pipe.Drain();
    ASSERT_EQ(sink.numbers.size(), upTo);
  }
  for (std::uint32_t k = 0; k < next; ++k) ASSERT_EQ(sink.numbers[k], k * 7) << k;
}

TEST_P(NumberPipe, RunsOfNumbersArriveAsOneByOne) {
  TRecordingSink sink;
  TNumberPipe pipe(sink.Sink(), sink.EndSink(), GetParam());
  // Runs that fill a block exactly, end short of one, span several; a text
  // end between runs.
  std::vector<std::uint32_t> numbers(3 * TNumberPipe::kBlock + 5);
  for (std::size_t k = 0; k < numbers.size(); ++k) numbers[k] = static_cast<std::uint32_t>(k * 3);
  std::size_t at = 0;
  for (const std::size_t run : {std::size_t{16}, TNumberPipe::kBlock - 16, std::size_t{1}, std::size_t{0},
                                2 * TNumberPipe::kBlock + 3, std::size_t{1}}) {
    pipe.Push(numbers.data() + at, run);
    at += run;
    if (run == 1) pipe.EndText();
  }
  ASSERT_EQ(at, numbers.size());
  pipe.Drain();
  EXPECT_EQ(sink.numbers, numbers);
  EXPECT_EQ(sink.ends, (std::vector<std::size_t>{TNumberPipe::kBlock + 1, numbers.size()}));
}

TEST_P(NumberPipe, TextEndsArriveAtTheirPlacesWithoutADrain) {
  TRecordingSink sink;
  TNumberPipe pipe(sink.Sink(), sink.EndSink(), GetParam());
  // Texts ending mid-block, at a block's end, across blocks; more empty
  // ones in a row than one block holds ends of; a last one never ended.
  std::vector<std::size_t> lengths{3, TNumberPipe::kBlock - 3, 1, 20000, 0, 0};
  lengths.insert(lengths.end(), 3 * TNumberPipe::kEnds, 0);
  lengths.insert(lengths.end(), 2 * TNumberPipe::kEnds, 1);
  std::vector<std::size_t> expected;
  std::uint32_t next = 0;
  for (const std::size_t length : lengths) {
    for (std::size_t k = 0; k < length; ++k) pipe.Push(next++);
    pipe.EndText();
    expected.push_back(next);
  }
  for (int k = 0; k < 5; ++k) pipe.Push(next++);
  pipe.Drain();
  EXPECT_EQ(sink.ends, expected);
  ASSERT_EQ(sink.numbers.size(), next);
  for (std::uint32_t k = 0; k < next; ++k) ASSERT_EQ(sink.numbers[k], k) << k;
}

TEST_P(NumberPipe, AFailingTextEndStopsEverythingAfterIt) {
  TRecordingSink sink;
  sink.failAtEnd = 1;
  TNumberPipe pipe(sink.Sink(), sink.EndSink(), GetParam());
  for (std::uint32_t k = 0; k < 10; ++k) {
    pipe.Push(k);
    pipe.EndText();
  }
  EXPECT_THROW(pipe.Drain(), std::runtime_error);
  EXPECT_EQ(sink.ends, std::vector<std::size_t>{1});
  EXPECT_EQ(sink.numbers.size(), 2u);
}

TEST_P(NumberPipe, AFailureReachesThePusherWithinAFewBlocksAndStays) {
  TRecordingSink sink;
  sink.failAt = 0;  // the first number fails, as lag 0 does
  TNumberPipe pipe(sink.Sink(), {}, GetParam());
  std::uint64_t pushed = 0;
  try {
    for (;; ++pushed) pipe.Push(static_cast<std::uint32_t>(pushed));
  } catch (const std::runtime_error&) {
  }
  // The pusher may run ahead by the blocks in flight, never further.
  EXPECT_LE(pushed, (TNumberPipe::kBlocks + 2) * TNumberPipe::kBlock);
  EXPECT_EQ(sink.calls, 1);
  // Sticky: every later push of a block and every drain report it again,
  // and the sink is never called again.
  sink.failAt = SIZE_MAX;
  EXPECT_THROW(pipe.Drain(), std::runtime_error);
  EXPECT_THROW(
      for (std::uint32_t k = 0; k < TNumberPipe::kBlock; ++k) pipe.Push(k), std::runtime_error);
  EXPECT_THROW(pipe.Drain(), std::runtime_error);
  EXPECT_EQ(sink.calls, 1);
  EXPECT_TRUE(sink.numbers.empty());
}

TEST_P(NumberPipe, AFailureMidwayKeepsEverythingBeforeIt) {
  TRecordingSink sink;
  sink.failAt = 10000;
  TNumberPipe pipe(sink.Sink(), {}, GetParam());
  for (std::uint32_t k = 0; k < 12000; ++k) pipe.Push(k);
  EXPECT_THROW(pipe.Drain(), std::runtime_error);
  ASSERT_EQ(sink.numbers.size(), 10000u);
  EXPECT_EQ(sink.numbers.back(), 9999u);
  EXPECT_NE(pipe.DrainQuietly(), nullptr);
}

TEST_P(NumberPipe, GoingAwayWithAFailureNotYetDrainedIsQuiet) {
  TRecordingSink sink;
  sink.failAt = 3;
  {
    TNumberPipe pipe(sink.Sink(), {}, GetParam());
    try {
      for (std::uint32_t k = 0; k < 20000; ++k) pipe.Push(k);
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_EQ(sink.numbers.size(), 3u);
}

}  // namespace
}  // namespace lexaret

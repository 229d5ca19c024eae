// A file of several pieces scanned and looked up on worker threads must
// give the run's dictionary the numbers one thread gives, token for token,
// in every format, at every piece size and thread count, with words of
// every kind (in their slots, in the arena, wide, longer than a batch, new
// ones till the workers' dictionaries are emptied); a failure met midway
// comes out of the reading thread, and the next file is numbered as one
// thread numbers it.
#include "run/PartNumbering.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

struct TCollected {
  std::vector<std::uint32_t> numbers;
  std::size_t failAt = SIZE_MAX;  // the sink fails once it holds this many
  void Take(const std::uint32_t* n, std::size_t count) {
    numbers.insert(numbers.end(), n, n + count);
    if (numbers.size() >= failAt) throw std::runtime_error("the window failed");
  }
};

// Random words of every kind between every kind of break, a U+0000 near
// the end (it ends the text in the lines format) and a BOM.
std::string MixedText(std::size_t words, std::uint32_t vocabulary, std::uint32_t seed) {
  std::mt19937 random(seed);
  const char16_t* breaks[] = {u" ", u"  ", u"\t", u"\r\n", u"\n", u"\r", u", ", u"\t\t", u" \u00B6 "};
  std::u16string text;
  for (std::size_t k = 0; k < words; ++k) {
    const std::uint32_t w = random() % vocabulary;
    switch (w % 7) {
      case 0: text += u"w" + DecodeUtf8(std::to_string(w)); break;
      case 1: text += u"Longer\u00C9word" + DecodeUtf8(std::to_string(w)); break;
      case 2: text += std::u16string(1 + w % 3, static_cast<char16_t>(0x0627 + w % 20)); break;
      case 3: text += std::u16string(300 + w % 5, static_cast<char16_t>(u'a' + w % 3)); break;
      case 4: text += u"\U0001F600x" + DecodeUtf8(std::to_string(w)); break;
      case 5: text += u"ABC" + DecodeUtf8(std::to_string(w % 50)); break;
      default: text += u"1" + DecodeUtf8(std::to_string(w)) + u"x\u0301"; break;
    }
    text += breaks[random() % std::size(breaks)];
    if (k + 50 == words) text += u'\0';
  }
  return "\xEF\xBB\xBF" + EncodeUtf8(text);
}

// A run's first half: the tokenizer, the numbering and its pipe into
// `collected`, and with more than one thread the parts' workers.
struct TRoad {
  TRoad(TCollected& collected, THow format, bool lower, std::size_t piece, unsigned threads,
        TPipeThread workers = TPipeThread::kOwn)
      : pipe(TNumberPipe::TSink::Bind<&TCollected::Take>(&collected), {}, TPipeThread::kPusher),
        numbering(pipe),
        tokenizer(TMainFN::Bind<&TWordNumbering::ProcessToken>(&numbering), lower, format),
        parts(numbering, threads, lower, format, ProcessLocale(), workers) {
    tokenizer.SetPieceSize(piece);
    if (threads > 1) tokenizer.SetPartScanner(&parts);
  }
  TNumberPipe pipe;
  TWordNumbering numbering;
  TTokenization tokenizer;
  TPartNumbering parts;
};

// The numbers of `files` read one after the other by one run.
std::vector<std::uint32_t> NumbersOf(const std::vector<std::u16string>& files, THow format, bool lower,
                                     std::size_t piece, unsigned threads, TCollected& collected,
                                     TPipeThread workers = TPipeThread::kOwn) {
  TRoad road(collected, format, lower, piece, threads, workers);
  for (const std::u16string& file : files) {
    road.tokenizer.TokenizeFile(file);
    road.numbering.Flush();
  }
  road.pipe.Drain();
  return collected.numbers;
}

TEST(PartNumbering, EveryThreadCountAndPieceGiveTheNumbersOfOneThread) {
  test::TTempDir dir;
  test::WriteBytes(dir / "a.txt", MixedText(4000, 900, 1));
  test::WriteBytes(dir / "b.txt", MixedText(3000, 2000, 2));
  test::WriteBytes(dir / "small.txt", "a few words");
  const std::vector<std::u16string> files = {dir.Name("a.txt"), dir.Name("small.txt"), dir.Name("b.txt")};
  for (int format = 0; format < kFormatCount; ++format) {
    for (const bool lower : {false, true}) {
      TCollected one;
      const std::vector<std::uint32_t> expected = NumbersOf(files, THow(format), lower, 1 << 20, 1, one);
      ASSERT_GT(expected.size(), 2000u);
      for (const std::size_t piece : {std::size_t{61}, std::size_t{4096}}) {
        for (const unsigned threads : {2u, 7u}) {
          TCollected many, here;
          EXPECT_EQ(NumbersOf(files, THow(format), lower, piece, threads, many), expected)
              << "format " << format << " lower " << lower << " piece " << piece << " threads " << threads;
          // No thread to be had: the reading thread scans the parts.
          EXPECT_EQ(NumbersOf(files, THow(format), lower, piece, threads, here, TPipeThread::kPusher), expected)
              << "format " << format << " lower " << lower << " piece " << piece << " on the reading thread";
        }
      }
    }
  }
}

// Far more words than a worker's dictionary keeps: each is emptied on the
// way, and the run's numbers stay.
TEST(PartNumbering, WorkersDictionariesEmptiedOnTheWay) {
  test::TTempDir dir;
  std::string text;
  for (std::size_t k = 0; k < 3 * TPartNumbering::kWorkerWords; ++k) {
    text += "w" + std::to_string(k % (2 * TPartNumbering::kWorkerWords + 7)) + " ";
  }
  test::WriteBytes(dir / "many.txt", text);
  const std::vector<std::u16string> files = {dir.Name("many.txt")};
  TCollected one, two;
  const std::vector<std::uint32_t> expected = NumbersOf(files, THow::JWhiteSpaces, false, 1 << 20, 1, one);
  EXPECT_EQ(NumbersOf(files, THow::JWhiteSpaces, false, 1 << 16, 2, two), expected);
}

TEST(PartNumbering, AFailureMidwayComesOutAndTheNextFileIsNumberedAsBefore) {
  test::TTempDir dir;
  test::WriteBytes(dir / "a.txt", MixedText(100000, 3000, 3));
  test::WriteBytes(dir / "b.txt", MixedText(20000, 3000, 4));
  const std::u16string file = dir.Name("a.txt"), next = dir.Name("b.txt");
  TCollected one;
  const std::vector<std::uint32_t> expected = NumbersOf({file}, THow::JStandard, false, 1 << 20, 1, one);

  TCollected collected;
  collected.failAt = expected.size() / 2;
  TRoad failing(collected, THow::JStandard, false, 1000, 4);
  EXPECT_THROW(failing.tokenizer.TokenizeFile(file), std::runtime_error);
  // What reached the sink before it failed is the run's numbers' beginning.
  ASSERT_GE(collected.numbers.size(), collected.failAt);
  EXPECT_TRUE(std::equal(collected.numbers.begin(), collected.numbers.end(), expected.begin()));

  // Stopped midway too, seen by the numbering as it merges (every 2^16
  // tokens): every part under way is dropped.
  TStopFlag stop{false};
  TCollected again;
  TRoad road(again, THow::JStandard, false, 1000, 4);
  TNumberPipe& pipe2 = road.pipe;
  TWordNumbering& numbering2 = road.numbering;
  TTokenization& tokenizer2 = road.tokenizer;
  std::size_t pieces = 0;
  auto progress = [&](TReadPhase phase, std::uint64_t) {
    if (phase == TReadPhase::kReading && ++pieces == 20) stop = true;
  };
  tokenizer2.SetReadProgress(TReadProgress::Of(progress));
  numbering2.SetStop(&stop);
  EXPECT_THROW(tokenizer2.TokenizeFile(file), TError);
  numbering2.Flush();
  pipe2.Drain();
  EXPECT_GT(again.numbers.size(), 0u);
  EXPECT_LT(again.numbers.size(), expected.size());
  stop = false;
  // The next file is numbered on from there as one thread would: the words
  // already numbered keep their numbers.
  TCollected alone;
  const std::vector<std::uint32_t> expectedNext = NumbersOf({next}, THow::JStandard, false, 1 << 20, 1, alone);
  const std::size_t before = again.numbers.size();
  tokenizer2.TokenizeFile(next);
  numbering2.Flush();
  pipe2.Drain();
  std::vector<std::uint32_t> after(again.numbers.begin() + static_cast<std::ptrdiff_t>(before), again.numbers.end());
  ASSERT_EQ(after.size(), expectedNext.size());
  // A word's number is the same whenever it comes back.
  // and two words never share one.
  std::vector<std::uint32_t> word(expectedNext.size() + 1, UINT32_MAX), back(numbering2.Words(), UINT32_MAX);
  for (std::size_t k = 0; k < after.size(); ++k) {
    if (word[expectedNext[k]] == UINT32_MAX) word[expectedNext[k]] = after[k];
    if (back[after[k]] == UINT32_MAX) back[after[k]] = expectedNext[k];
    ASSERT_EQ(word[expectedNext[k]], after[k]) << k;
    ASSERT_EQ(back[after[k]], expectedNext[k]) << k;
  }
}

}  // namespace
}  // namespace lexaret

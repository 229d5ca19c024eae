/*
 * Makes the benchmarks' corpora, each written once to a cache folder under the system's temporary
 * folder and reused by later runs. A corpus function hands a writing function to CachedFile,
 * directly or through Cached, which calls it only when the text or its token count is absent. The
 * synthetic texts draw words by rank from a generated vocabulary or grow their own, with fixed
 * seeds; the King James ones are cut from a kjv.txt that must already be in that folder. Files are
 * found by name alone, so a changed generator needs a new stem or an emptied cache.
 */
#include "CorpusGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <unordered_set>

#include "platform/Utf8.h"

namespace lexaret::bench {
namespace {

constexpr std::size_t kVocabularySize = 200000;

// Creates the folder when needed, so callers can open files in it at once.
std::filesystem::path CacheFolder() {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "lexaret-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

// Word shapes by script: a vocabulary of each, drawn by one Zipf law.
std::u16string MakeWord(std::mt19937_64& random, std::size_t rank, char16_t first, int letters) {
  // Frequent words are short, as in natural text: ranks below 10 get 1 to 3 letters, ranks below
  // 1000 get 3 to 6, the others 5 to 10.
  int length = rank < 10 ? 1 + static_cast<int>(random() % 3)
               : rank < 1000 ? 3 + static_cast<int>(random() % 4)
                             : 5 + static_cast<int>(random() % 6);
  std::u16string word;
  for (int k = 0; k < length; ++k) word += static_cast<char16_t>(first + random() % letters);
  return word;
}

// The corpus file `stem`.txt in the cache folder, written once by `write`
// with `amount` (bytes, or words) and the count of its tokens kept beside it.
TCorpusFile CachedFile(const std::string& stem, std::uint64_t amount,
                   void (*write)(std::ofstream&, std::uint64_t amount, std::uint64_t& tokens)) {
  TCorpusFile corpus;
  corpus.path = CacheFolder() / (stem + ".txt");
  std::filesystem::path count = corpus.path;
  // Appends to the whole name instead of replacing the extension: "spaces-32MB.txt" has its count
  // in "spaces-32MB.txt.tokens".
  count += ".tokens";
  // Both files must be there. The count is written after the text, so a first generation that was
  // cut short leaves no count and is done again.
  if (std::filesystem::exists(corpus.path) && std::filesystem::exists(count)) {
    std::ifstream(count) >> corpus.tokens;
    corpus.bytes = std::filesystem::file_size(corpus.path);
    return corpus;
  }
  {
    // The block closes the stream before file_size is asked below; bytes still in its buffer would
    // be missing from the size.
    std::ofstream out(corpus.path, std::ios::binary | std::ios::trunc);
    // The writing functions add to tokens, and KingJamesWordList also stops by it, so it has to
    // start at 0.
    write(out, amount, corpus.tokens);
  }
  std::ofstream(count) << corpus.tokens;
  corpus.bytes = std::filesystem::file_size(corpus.path);
  return corpus;
}

// A corpus of about `megabytes` MB.
TCorpusFile Cached(const std::string& name, std::size_t megabytes,
                   void (*write)(std::ofstream&, std::uint64_t bytes, std::uint64_t& tokens)) {
  // The size is part of the name, so each size is cached apart. The cast comes before the product
  // to keep it in 64 bits.
  return CachedFile(name + "-" + std::to_string(megabytes) + "MB", static_cast<std::uint64_t>(megabytes) * 1000000,
                write);
}

// Appends `text` in UTF-8 and flushes it to the file in large pieces.
struct TWriter {
  explicit TWriter(std::ofstream& file) : out(file) {}
  std::ofstream& out;
  std::u16string pending;
  std::uint64_t written = 0;
  // Nothing flushes on destruction: each user must call this after its last Add, or the tail of
  // the text is lost.
  void Flush() {
    std::string bytes = EncodeUtf8(pending);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written += bytes.size();
    pending.clear();
  }
  void Add(std::u16string_view text) {
    pending += text;
    if (pending.size() > (1 << 20)) Flush();
  }
  // Exact for ASCII. Cyrillic and Arabic letters still pending count as one but take two bytes
  // once flushed, so a mixed corpus may end somewhat above the size asked for.
  std::uint64_t Size() const { return written + pending.size(); }
};

// Running text of about `bytes` bytes: the words `next` gives, a comma
// after one in twelve, a line break after every fourteenth.
template <typename TNext>
void WriteRunningText(std::ofstream& out, std::uint64_t bytes, std::uint64_t& tokens, std::mt19937_64& random,
                      TNext next) {
  TWriter writer(out);
  std::uint64_t sinceBreak = 0;
  while (writer.Size() < bytes) {
    // next usually draws from the same generator as the comma below, so the order of these calls
    // is part of the text: one draw more or less changes everything after it.
    writer.Add(next());
    ++tokens;
    writer.Add(random() % 12 == 0 ? u", " : u" ");
    if (++sinceBreak == 14) {
      writer.Add(u"\n");
      sinceBreak = 0;
    }
  }
  writer.Flush();
}

}  // namespace

// A word's index is its rank. Ranks are weighted 1/(rank + 1) and summed up, then divided by the
// total so that the last is 1: three words give 1, 1.5, 1.833 and then 0.545, 0.818, 1.
TZipfVocabulary::TZipfVocabulary(std::size_t size, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::unordered_set<std::u16string> seen;
  words_.reserve(size);
  while (words_.size() < size) {
    std::u16string word = MakeWord(random, words_.size(), u'a', 26);
    // A word already seen is dropped and the same rank tried again; duplicates would merge two
    // ranks into one type.
    if (seen.insert(word).second) words_.push_back(std::move(word));
  }
  cumulative_.resize(size);
  double sum = 0;
  for (std::size_t r = 0; r < size; ++r) cumulative_[r] = (sum += 1.0 / static_cast<double>(r + 1));
  for (double& c : cumulative_) c /= sum;
}

// Finds the first cumulative share above uniform: with the three shares 0.545, 0.818 and 1, the
// value 0.6 gives rank 1. The minimum catches a value of 1, which would point past the end; the
// vocabulary must not be empty.
std::size_t TZipfVocabulary::Rank(double uniform) const {
  auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), uniform);
  return std::min<std::size_t>(static_cast<std::size_t>(at - cumulative_.begin()), words_.size() - 1);
}

TTokenStream ZipfTokenStream(const TZipfVocabulary& vocabulary, std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<std::size_t> ranks(count);
  std::size_t units = 0;
  // The ranks are drawn once and kept, because the text and then the views are built from the same
  // sequence.
  for (std::size_t& rank : ranks) {
    rank = vocabulary.Rank(uniform(random));
    units += vocabulary.Word(rank).size();
  }
  TTokenStream stream;
  stream.text.reserve(units);
  // The text is completed before a view is taken: the tokens point into it, and growth could move
  // its buffer.
  for (std::size_t rank : ranks) stream.text += vocabulary.Word(rank);
  stream.tokens.reserve(count);
  std::size_t at = 0;
  for (std::size_t rank : ranks) {
    std::size_t length = vocabulary.Word(rank).size();
    stream.tokens.push_back(std::u16string_view(stream.text).substr(at, length));
    at += length;
  }
  return stream;
}

// Plain ASCII words with one space after each and no line breaks, the simplest input to split. The
// vocabulary is built inside the writing function, so a cached corpus does not pay for it.
TCorpusFile SpaceDelimitedCorpus(std::size_t megabytes) {
  return Cached("spaces", megabytes, [](std::ofstream& out, std::uint64_t bytes, std::uint64_t& tokens) {
    TZipfVocabulary vocabulary(kVocabularySize);
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> uniform(0, 1);
    TWriter writer(out);
    while (writer.Size() < bytes) {
      writer.Add(vocabulary.Word(vocabulary.Rank(uniform(random))));
      writer.Add(u" ");
      ++tokens;
    }
    writer.Flush();
  });
}

// Three rounds of a million times "a" followed by a million words that never repeat, so a window
// passes from a single type to all different ones and back. That makes 6,000,000 tokens of
// 3,000,001 types. The size is fixed, so the amount is 0 and ignored.
TCorpusFile SweepingTypesCorpus() {
  return CachedFile("sweeping", 0, [](std::ofstream& out, std::uint64_t, std::uint64_t& tokens) {
    TWriter writer(out);
    for (int round = 0; round < 3; ++round) {
      for (int k = 0; k < 1000000; ++k) writer.Add(u"a ");
      for (int k = 0; k < 1000000; ++k) {
        std::u16string word = u"w";
        // Spells the number in base 26, lowest digit first, so different numbers give different
        // words: 27 becomes "wbb", and 0 stays "w". The "w" also keeps them all apart from "a".
        for (int n = k + 1000000 * round; n > 0; n /= 26) word += static_cast<char16_t>(u'a' + n % 26);
        writer.Add(word);
        writer.Add(u" ");
      }
      tokens += 2000000;
    }
    writer.Flush();
  });
}

TCorpusFile MixedTextCorpus(std::size_t megabytes) {
  return Cached("mixed", megabytes, [](std::ofstream& out, std::uint64_t bytes, std::uint64_t& tokens) {
    TZipfVocabulary latin(kVocabularySize, 11);
    // Cyrillic and Arabic words: the Latin shapes spelled in other letters.
    auto cyrillic = [&](std::size_t rank) {
      std::u16string word = latin.Word(rank);
      // Moves a to z onto U+0430 to U+0449 one to one, so a Cyrillic word keeps the length and
      // rank of its Latin shape. This needs a vocabulary of lower-case a to z.
      for (char16_t& c : word) c = static_cast<char16_t>(0x0430 + (c - u'a'));
      return word;
    };
    std::mt19937_64 random(5);
    auto arabic = [&](std::size_t rank) {
      std::u16string word;
      for (char16_t c : latin.Word(rank)) {
        // Folds 26 letters onto 18, so "a" and "s" both become U+0628 and some different Latin
        // words coincide.
        word += static_cast<char16_t>(0x0628 + (c - u'a') % 18);
        std::uint64_t roll = random() % 16;
        // Of 16 rolls, six give a vowel mark, two for each of the three, and eight leave the
        // letter bare. One rank thus appears with varying marks.
        if (roll < 6) word += static_cast<char16_t>(0x064E + roll % 3);  // fatha, damma, kasra
        else if (roll == 6) word += u'\u0651';                        // shadda
        else if (roll == 7) word += u'\u0652';                        // sukun
      }
      // Position 1 always exists, since a word has at least one letter.
      if (random() % 40 == 0) word.insert(1, u"\u0640");  // a tatweel now and then
      return word;
    };
    std::uniform_real_distribution<double> uniform(0, 1);
    TWriter writer(out);
    std::uint64_t sinceBreak = 0;
    while (writer.Size() < bytes) {
      std::size_t rank = latin.Rank(uniform(random));
      std::uint64_t script = random() % 10;
      // Six words in ten are Latin, two Cyrillic, two Arabic.
      std::u16string word = script < 6 ? latin.Word(rank) : script < 8 ? cyrillic(rank) : arabic(rank);
      // Subtracting 32 makes an ASCII capital. One Latin word in twelve gets it, so the same word
      // occurs in both cases.
      if (script < 6 && random() % 12 == 0) word[0] = static_cast<char16_t>(word[0] - 32);
      writer.Add(word);
      ++tokens;
      // In a hundred words, about five are followed by a comma, five by a full stop, two by a
      // number in ASCII digits and one by a number in Arabic digits. These numbers are not added
      // to tokens, which counts the words alone.
      std::uint64_t after = random() % 100;
      if (after < 5) writer.Add(u", ");
      else if (after < 10) writer.Add(u". ");
      else if (after < 12) writer.Add(u" 1987 ");
      else if (after < 13) writer.Add(u" \u0661\u0669 ");
      else writer.Add(u" ");
      if (++sinceBreak == 14) {
        writer.Add(u"\r\n");
        sinceBreak = 0;
      }
    }
    writer.Flush();
  });
}

TCorpusFile LatinTextCorpus(std::size_t megabytes) {
  return Cached("latin", megabytes, [](std::ofstream& out, std::uint64_t bytes, std::uint64_t& tokens) {
    TZipfVocabulary latin(kVocabularySize, 13);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(0, 1);
    // The explicit return type makes the lambda hand out the vocabulary's own word; a deduced one
    // would copy it for every token.
    WriteRunningText(out, bytes, tokens, random, [&]() -> const std::u16string& {
      return latin.Word(latin.Rank(uniform(random)));
    });
  });
}

// The vocabulary keeps growing with the text, towards 60 times the square root of the tokens:
// 6,000 types at 10,000 tokens, 60,000 at a million. At the start that target runs ahead of the
// text, so the first 3,600 tokens are all new words.
TCorpusFile GrowingVocabularyCorpus(std::size_t megabytes) {
  return Cached("heaps", megabytes, [](std::ofstream& out, std::uint64_t bytes, std::uint64_t& tokens) {
    std::mt19937_64 random(17);
    std::vector<std::u16string> words;
    std::unordered_set<std::u16string> seen;
    std::vector<std::uint32_t> history;  // every token so far, as a word's index
    WriteRunningText(out, bytes, tokens, random, [&]() -> const std::u16string& {
      const std::uint64_t n = history.size() + 1;
      // sqrt is exact to the last bit everywhere: the same text on every machine.
      const bool fresh = words.size() < static_cast<std::size_t>(60.0 * std::sqrt(static_cast<double>(n)));
      std::uint32_t index;
      if (fresh || history.empty()) {
        std::u16string word;
        do word = MakeWord(random, words.size(), u'a', 26);
        while (!seen.insert(word).second);
        index = static_cast<std::uint32_t>(words.size());
        words.push_back(std::move(word));
      } else {
        // Picks an earlier token, not an earlier word, so frequent words grow more frequent: one
        // that makes up 30 of 1,000 tokens has a chance of 3 %. The test for an empty history
        // above keeps the divisor from being 0.
        index = history[random() % history.size()];
      }
      history.push_back(index);
      // The reference holds until words grows at a later call; WriteRunningText has copied the
      // word by then.
      return words[index];
    });
  });
}

// An empty path means that the text is not there; nothing here creates it.
std::filesystem::path KingJamesText() {
  std::filesystem::path text = CacheFolder() / "kjv.txt";
  return std::filesystem::exists(text) ? text : std::filesystem::path();
}

namespace {

// A file that cannot be opened reads as an empty string, which the callers' loops test for.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsWordByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\''; }

}  // namespace

TCorpusFile KingJamesCorpus(std::size_t megabytes) {
  return Cached("kjv", megabytes, [](std::ofstream& out, std::uint64_t bytes, std::uint64_t& tokens) {
    const std::string bible = ReadWhole(KingJamesText());
    std::uint64_t words = 0;
    // Counts the starts of words: a word byte at the beginning or after some other byte. "in it's"
    // gives 2, as the apostrophe belongs to the word.
    for (std::size_t i = 0; i < bible.size(); ++i) words += IsWordByte(bible[i]) && (i == 0 || !IsWordByte(bible[i - 1]));
    // Writes whole copies, so the size is rounded up: a 4 MB text for 10 MB asked gives three
    // copies. An empty text would never advance written, hence the second condition.
    for (std::uint64_t written = 0; written < bytes && !bible.empty(); written += bible.size()) {
      out.write(bible.data(), static_cast<std::streamsize>(bible.size()));
      tokens += words;  // about: the run counts its own
    }
  });
}

TCorpusFile KingJamesWordList(std::size_t count) {
  return CachedFile("kjv-words-" + std::to_string(count), count, [](std::ofstream& out, std::uint64_t wanted,
                                                                 std::uint64_t& tokens) {
    const std::string bible = ReadWhole(KingJamesText());
    std::string list;
    // Starts the text over until the wanted number is reached, and the inner loop stops at exactly
    // that number, even in the middle of a pass.
    while (tokens < wanted && !bible.empty()) {
      for (std::size_t i = 0; i < bible.size() && tokens < wanted;) {
        if (!IsWordByte(bible[i])) {
          ++i;
          continue;
        }
        const std::size_t start = i;
        while (i < bible.size() && IsWordByte(bible[i])) ++i;
        list.append(bible, start, i - start);
        list += '\n';
        ++tokens;
      }
    }
    out.write(list.data(), static_cast<std::streamsize>(list.size()));
  });
}

std::vector<std::filesystem::path> KingJamesSmallFiles(std::size_t files, std::size_t words, TCorpusFile& whole) {
  const std::string stem = "kjv-files-" + std::to_string(files) + "x" + std::to_string(words);
  const std::filesystem::path folder = CacheFolder() / stem;
  std::vector<std::filesystem::path> names;
  for (std::size_t k = 0; k < files; ++k) {
    char leaf[32];
    // Padding to seven digits makes name order the same as number order: file 12 is
    // "t0000012.txt".
    std::snprintf(leaf, sizeof leaf, "t%07zu.txt", k);
    names.push_back(folder / leaf);
  }
  whole.path = CacheFolder() / (stem + ".txt");
  // This marker is written after all the small files, so a folder left half filled by a first
  // attempt is not taken as finished.
  const std::filesystem::path done = folder / "complete";
  if (!std::filesystem::exists(done) || !std::filesystem::exists(whole.path)) {
    std::filesystem::create_directories(folder);
    // The list depends on the product alone, so 100 files of 50 words and 50 files of 100 share
    // one cached list.
    const std::string list = ReadWhole(KingJamesWordList(files * words).path);
    std::ofstream all(whole.path, std::ios::binary | std::ios::trunc);
    std::size_t at = 0;
    for (const std::filesystem::path& name : names) {
      std::string line;
      for (std::size_t w = 0; w < words && at < list.size(); ++w) {
        // Always finds a line break, because KingJamesWordList ends every word with one, the last
        // included.
        const std::size_t end = list.find('\n', at);
        if (!line.empty()) line += ' ';
        line.append(list, at, end - at);
        at = end + 1;
      }
      line += '\n';
      std::ofstream(name, std::ios::binary | std::ios::trunc) << line;
      // The same line goes to both, so the whole file is byte for byte the small ones in order,
      // and one large file can be compared with many small ones.
      all << line;
    }
    std::ofstream(done) << files;
  }
  whole.tokens = files * words;
  whole.bytes = std::filesystem::file_size(whole.path);
  return names;
}

// The size can be set through the environment; unset it is 200, and text that does not start with
// a number gives 0.
std::size_t BenchMegabytes() {
  const char* value = std::getenv("LEXARET_BENCH_MB");
  return value != nullptr ? static_cast<std::size_t>(std::strtoul(value, nullptr, 10)) : 200;
}

}  // namespace lexaret::bench

// Reproducible corpora for the benchmarks: the same seed gives the same bytes
// on every machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexaret::bench {

// A vocabulary of `size` distinct words whose lengths grow slowly with their
// rank, as in natural text, and a Zipf (s = 1) sampler over it.
class TZipfVocabulary {
 public:
  explicit TZipfVocabulary(std::size_t size, std::uint64_t seed = 1);
  const std::u16string& Word(std::size_t rank) const { return words_[rank]; }
  // A rank drawn by Zipf's law from a uniform number in [0, 1).
  std::size_t Rank(double uniform) const;
  std::size_t Size() const { return words_.size(); }

 private:
  std::vector<std::u16string> words_;
  std::vector<double> cumulative_;
};

// `count` tokens drawn from a Zipf vocabulary, laid out one after the other
// as in a decoded text, so that reading a token is a sequential read.
struct TTokenStream {
  std::u16string text;
  std::vector<std::u16string_view> tokens;
};
TTokenStream ZipfTokenStream(const TZipfVocabulary& vocabulary, std::size_t count, std::uint64_t seed = 2);

// Writes, once, a space-delimited Zipf corpus of about `megabytes` MB and
// returns its path and number of tokens (kept beside it).
struct TCorpusFile {
  std::filesystem::path path;
  std::uint64_t tokens = 0;
  std::uint64_t bytes = 0;
};
TCorpusFile SpaceDelimitedCorpus(std::size_t megabytes);

// Writes, once, running text of about `megabytes` MB mixing Latin, Cyrillic
// and vocalised Arabic words with punctuation, digits and line breaks.
TCorpusFile MixedTextCorpus(std::size_t megabytes);

// Writes, once, running Latin text (letters, punctuation, line breaks only).
TCorpusFile LatinTextCorpus(std::size_t megabytes);

// Writes, once, running Latin text whose vocabulary keeps growing as real
// text's does (Heaps' law, about 60·sqrt(n) types in n tokens: some 300,000
// in 26 M tokens), the frequent words Zipf-like: each token is a new word
// when the law asks for one, else a copy of a token drawn from all before it.
TCorpusFile GrowingVocabularyCorpus(std::size_t megabytes);

// Writes, once, a text whose windows' number of types sweeps from 1 to
// 10^6 and back: a million copies of one word, then a million distinct
// words, three times over, space-delimited. The worst case for anything
// kept by the window's V.
TCorpusFile SweepingTypesCorpus();

// The King James Bible as plain text, written by scripts/bench-texts.sh
// into the benchmarks' folder; empty when that has not been run.
std::filesystem::path KingJamesText();

// Writes, once, the King James Bible repeated to about `megabytes` MB.
// Requires KingJamesText().
TCorpusFile KingJamesCorpus(std::size_t megabytes);

// Writes, once, the first `tokens` words of the King James Bible (letters
// and apostrophes; repeated as needed), one a line, as a word list for the
// lines format. Requires KingJamesText().
TCorpusFile KingJamesWordList(std::size_t tokens);

// Writes, once, `files` files of `words` words each, in a folder of their
// own, consecutive slices of the King James word list, one line each; and
// beside the folder one file of all those lines in the same order. Returns
// the files' names, in order, and (in `whole`) the one file.
// Requires KingJamesText().
std::vector<std::filesystem::path> KingJamesSmallFiles(std::size_t files, std::size_t words, TCorpusFile& whole);

// The corpus size in MB: LEXARET_BENCH_MB from the environment, else 200.
std::size_t BenchMegabytes();

}  // namespace lexaret::bench

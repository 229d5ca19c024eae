// The word dictionary: every distinct word gets the next number, and finds
// it again, whatever its length (kept in the slot, in the arena, longer than
// the slot's length field, longer than an arena chunk) and after the table
// has grown many times.
#include "run/WordDictionary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lexaret {
namespace {

TEST(WordDictionary, EveryWordKeepsItsNumberWhateverItsLength) {
  std::vector<std::u16string> words = {u"", u"a", std::u16string(u"a\0", 2), std::u16string(1, u'\0'), u"ab", u"abcd", u"abce", u"abcde",
                                       u"abcdf", u"abcdefghijklm", u"abcdefghijklN",
                                       // A byte a unit or two: the same low bytes, another word.
                                       u"abcdefgh", u"abcdefg\u0168", u"abcdefghi", u"abcdefgh\u0169",
                                       u"\u00E9t\u00E9", u"\u0627\u0644\u0643", u"\u0627\u0644\u0643\u062A\u0627\u0628"};
  for (const std::size_t length : {65533u, 65534u, 65535u, 65536u, 70000u, (1u << 20) - 1, (1u << 20) + 5}) {
    std::u16string word(length, u'x');
    words.push_back(word);
    word.back() = u'y';  // the same length, the same start
    words.push_back(word);
  }
  // Many small ones after the longest: the arena goes on after a chunk of
  // its own, and the table grows several times.
  for (int k = 0; k < 100000; ++k) words.push_back(u"w" + std::u16string(1, static_cast<char16_t>(k % 60000 + 1)) +
                                                    std::u16string(k % 9, static_cast<char16_t>(u'a' + k / 60000)));
  TWordDictionary dictionary(12345);
  std::vector<std::uint32_t> numbers;
  std::size_t distinct = 0;
  for (const std::u16string& word : words) {
    const std::uint32_t number = dictionary.FindOrAdd(word);
    if (number == distinct) ++distinct;  // a new word: the next number
    numbers.push_back(number);
  }
  EXPECT_EQ(dictionary.Size(), distinct);
  for (std::size_t k = 0; k < words.size(); ++k) {
    ASSERT_EQ(dictionary.FindOrAdd(words[k]), numbers[k]) << k;
  }
  // The words built as pairs above are all distinct.
  for (std::size_t k = 0; k < 32; ++k) {
    for (std::size_t j = 0; j < k; ++j) EXPECT_NE(numbers[k], numbers[j]) << k << " " << j;
  }
  const std::size_t size = dictionary.Size();
  EXPECT_EQ(dictionary.FindOrAdd(u"a word never seen before"), size);
  dictionary.Clear();
  EXPECT_EQ(dictionary.Size(), 0u);
  EXPECT_EQ(dictionary.FindOrAdd(words.back()), 0u);
}

// Long words go through the hash several bytes a step in lanes: a change of
// one unit anywhere in a word of any length, in any lane, in the tail after
// the lanes, must change the hash, or lines that differ late would all
// search from one slot. Each word's 64 variants, one unit changed, hash
// to 64 different values (under any seed: four seeds tried).
TEST(WordDictionary, WordsThatDifferInOneUnitHashApart) {
  for (const std::uint64_t seed : {0ull, 1ull, 0x9E3779B97F4A7C15ull, ~0ull}) {
    for (const std::size_t length : {1u, 7u, 8u, 9u, 16u, 17u, 33u, 40u, 64u, 100u, 257u}) {
      const std::u16string base(length, u'e');
      for (std::size_t at = 0; at < length; ++at) {
        std::vector<std::uint32_t> hashes;
        for (char16_t unit = u'A'; unit < u'A' + 64; ++unit) {
          std::u16string word = base;
          word[at] = unit;
          hashes.push_back(TWordDictionary::Hash(word, seed));
        }
        std::sort(hashes.begin(), hashes.end());
        ASSERT_EQ(std::unique(hashes.begin(), hashes.end()), hashes.end())
            << "seed " << seed << " length " << length << " unit " << at;
      }
    }
  }
}

// A short word's key is read from where it lies, past its end as far as
// its page allows: wherever it lies (at every place before a page's end,
// what follows it never the same), its key is that of the word alone.
TEST(WordDictionary, AShortWordsKeyIsItsOwnWhereverItLies) {
  constexpr std::size_t kPage = 4096 / sizeof(char16_t);
  std::vector<char16_t> memory(4 * kPage);
  // The units from a page's start.
  char16_t* const page = memory.data() + (kPage - reinterpret_cast<std::uintptr_t>(memory.data()) % 4096 / 2) % kPage;
  const std::u16string words[] = {u"a", u"of", u"the", u"LORD", u"\u00e9t\u00e9", u"abcdefgh", u"abcdefg\u0168",
                                  u"\u0168", u"ab\u0627", u"\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff"};
  const TWordDictionary dictionary(77);
  for (const std::u16string& word : words) {
    std::uint64_t packed = 0;
    bool narrow = true;
    for (std::size_t k = 0; k < word.size(); ++k) {
      narrow = narrow && word[k] < 256;
      packed |= static_cast<std::uint64_t>(word[k] & 0xFF) << (8 * k);
    }
    for (std::size_t before = word.size(); before < 24; ++before) {
      for (const char16_t after : {u'\0', u'z', u'\u0169', u'\uffff'}) {
        char16_t* at = page + kPage - before;  // `before` units before the next page
        std::fill(page, page + 2 * kPage, after);
        std::copy(word.begin(), word.end(), at);
        const TWordDictionary::TKey key = dictionary.KeyOf(std::u16string_view(at, word.size()));
        const TWordDictionary::TKey alone = dictionary.KeyOf(std::u16string(word));
        EXPECT_EQ(key.inSlot, alone.inSlot);
        EXPECT_EQ(key.head, alone.head);
        EXPECT_EQ(key.hash, alone.hash);
        EXPECT_EQ(key.tagAndForm, alone.tagAndForm);
        EXPECT_EQ(key.lengthPlusOne, alone.lengthPlusOne);
        EXPECT_EQ((key.tagAndForm & 1) != 0, narrow);
        if (narrow) {
          EXPECT_EQ(key.head, packed);
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexaret

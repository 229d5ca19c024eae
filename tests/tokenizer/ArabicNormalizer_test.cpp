#include "tokenizer/ArabicNormalizer.h"

#include <gtest/gtest.h>
#include <random>

#include "tokenizer/CharClasses.h"
#include "tokenizer/ReferenceArabicNormalizer.h"

namespace lexaret {
namespace {

std::string Hex(const std::u16string& word) {
  std::string text;
  char buffer[8];
  for (char16_t unit : word) {
    std::snprintf(buffer, sizeof buffer, "%s%04X", text.empty() ? "" : " ", unsigned(unit));
    text += buffer;
  }
  return text;
}

// Worked examples: input, normalised word, the rule that acts.
TEST(ArabicNormalizer, WorkedExamples) {
  struct {
    std::u16string input, result;
    const char* rule;
  } cases[] = {
      {u"\u0643\u062A\u0627\u0628\u0627\u064B", u"\u0643\u062A\u0627\u0628\u064B\u0627", "3"},
      {u"\u0647\u062F\u0649\u064B", u"\u0647\u062F\u064B\u0649", "3 with alef maksura"},
      {u"\u0627\u064B", u"\u0627\u064B", "3 needs 3 units"},
      {u"\u0628\u0627\u064B", u"\u0628\u064B\u0627", "3 at 3 units"},
      {u"\u0645\u062F\u064E\u0651\u0631", u"\u0645\u062F\u0651\u064E\u0631", "4"},
      {u"\u0628\u064E\u0650\u0651\u062A", u"\u0628\u0651\u064E\u0650\u062A", "4 two passes"},
      {u"\u0643\u0640\u0640\u062A\u0628", u"\u0643\u062A\u0628", "1"},
      {u"\u064E\u0628\u062A", u"\u0628\u062A", "2"},
      {u"\u0651\u0628", u"\u0651\u0628", "2 keeps a leading shadda"},
      {u"\u064E\u064F", u"", "2"},
      {u"\u0640\u0640", u"", "1"},
      {u"\u0628\u064E\u064E\u064E\u062A", u"\u0628\u064E\u062A", "5 two passes"},
      {u"\u0651\u0651\u0651", u"\u0651\u0651", "5 stops below 3 units"},
      {u"\u0651\u0651", u"\u0651\u0651", "too short for 5"},
      {u"\u0651\u0651\u0651\u0651\u0651", u"\u0651\u0651", "5 on shaddas only"},
      {u"\u0628\u064B\u0652\u0627", u"\u0628\u064B\u0627", "6"},
      {u"\u0628\u064B\u062A\u0628", u"\u0628\u062A\u0628", "7"},
      {u"\u0628\u064D\u062A\u064C", u"\u0628\u062A\u064C", "7 inner kasratan"},
      {u"\u0628\u064D\u062A", u"\u0628\u062A", "8a letter after kasratan"},
      {u"\u0628\u064D\u0652", u"\u0628\u064D", "8a mark after kasratan"},
      {u"\u0628\u064C\u0627", u"\u0628\u0627", "8a dammatan before alef"},
      {u"\u0628\u064B\u0629", u"\u0628\u0629", "8b"},
      {u"\u0628\u064B\u064E", u"\u0628\u064B", "8b mark after fathatan"},
      {u"\u0628\u064E\u064C", u"\u0628\u064C", "8c"},
      {u"\u0628\u064E\u064B\u0627", u"\u0628\u064B\u0627", "9"},
      {u"\u0628\u064E\u0651\u064B\u0627", u"\u0628\u0651\u064B\u0627", "4 then 9"},
      {u"\u0628\u0627\u064B\u064B", u"\u0628\u0627\u064B", "5 after 3"},
      {u"\u0628\u064E\u064B\u064E\u062A", u"\u0628\u064E\u064E\u062A", "7 after 5: stays doubled"},
      {u"\u0628\u064C", u"\u0628\u064C", "two units"},
      {u"\u0041\u0042", u"\u0041\u0042", "untouched"},
      {u"", u"", "empty"},
  };
  for (const auto& c : cases) {
    std::u16string word = c.input;
    NormalizeArabicWord(word);
    EXPECT_EQ(Hex(word), Hex(c.result)) << "rule " << c.rule << ", input " << Hex(c.input);
  }
}

TEST(ArabicNormalizer, RemoveTatweel) {
  EXPECT_EQ(RemoveTatweel(u""), u"");
  EXPECT_EQ(RemoveTatweel(u"\u0640\u0640\u0640"), u"");
  EXPECT_EQ(RemoveTatweel(u"\u0628\u0640\u062A\u0640"), u"\u0628\u062A");
  EXPECT_EQ(RemoveTatweel(u"abc"), u"abc");
}

// Words of tatweel and marks only vanish; shaddas only keep one or two.
TEST(ArabicNormalizer, WordsWithoutLetters) {
  for (std::u16string word : {std::u16string(u"\u0640\u064E\u0650"), std::u16string(u"\u064B\u0640\u0670")}) {
    NormalizeArabicWord(word);
    EXPECT_EQ(word, u"");
  }
  std::u16string one = u"\u0640\u0651\u0640";
  NormalizeArabicWord(one);
  EXPECT_EQ(one, u"\u0651");
}

// The normaliser works each step out in one pass; it must agree with the
// steps done literally, pass by pass, on words where the rules meet most:
// short words from marks, shadda, tanwin, tatweel, alefs and a few letters.
TEST(ArabicNormalizer, AgreesWithTheStepByStepReferenceOnRandomWords) {
  const char16_t alphabet[] = {0x064B, 0x064C, 0x064D, 0x064E, 0x064F, 0x0650, 0x0651, 0x0652,
                               0x0670, 0x0640, 0x0627, 0x0649, 0x0628, 0x062A, 0x0041};
  std::mt19937 random(20261217);
  for (int round = 0; round < 200000; ++round) {
    const std::size_t length = random() % (round < 100000 ? 8 : 40);
    std::u16string word;
    // Half of the words come from a few units only, so that runs of equal
    // marks and shaddas among marks are common.
    const std::size_t choices = round % 2 == 0 ? std::size(alphabet) : 3;
    const std::size_t offset = random() % (std::size(alphabet) - choices + 1);
    for (std::size_t k = 0; k < length; ++k) word += alphabet[offset + random() % choices];
    std::u16string expected = word;
    test::ReferenceNormalizeArabicWord(expected);
    std::u16string got = word;
    NormalizeArabicWord(got);
    ASSERT_EQ(Hex(got), Hex(expected)) << "input " << Hex(word);
  }
}

// Long hostile words, whose step-by-step passes are quadratic: the same
// result as the reference.
TEST(ArabicNormalizer, AgreesWithTheReferenceOnAdversarialWords) {
  std::vector<std::u16string> words;
  std::u16string shaddasAfterMarks = u"\u0628";
  for (int k = 0; k < 2000; ++k) shaddasAfterMarks += u"\u064E\u0650";
  shaddasAfterMarks.append(4000, u'\u0651');
  words.push_back(shaddasAfterMarks);
  words.push_back(u"\u0628" + std::u16string(5001, u'\u064E'));           // two groups
  words.push_back(std::u16string(4097, u'\u0651'));                        // one group
  words.push_back(u"\u0628" + std::u16string(999, u'\u064E') + u"\u062A");  // three groups
  for (std::u16string word : words) {
    std::u16string expected = word;
    test::ReferenceNormalizeArabicWord(expected);
    NormalizeArabicWord(word);
    EXPECT_EQ(Hex(word), Hex(expected));
  }
}

}  // namespace
}  // namespace lexaret

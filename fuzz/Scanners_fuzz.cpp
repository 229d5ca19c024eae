// Every scanner over arbitrary UTF-16 text: no crash; positions inside the
// text and in order; a delimited token equals the text between its
// positions; the word formats agree with the plain reference scanners, at
// every vector level.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Locale.h"
#include "platform/SimdLevel.h"
#include "tokenizer/ReferenceScanners.h"
#include "tokenizer/Tokenizer.h"

namespace {

// Callback that checks each token as it arrives and aborts on the first broken rule, while
// appending it to a flat rendering that two scans can be compared by. `text`, `format` and `lower`
// must be set before scanning, since the checks read them.
struct TRecorder {
  std::u16string text;
  lexaret::THow format;
  bool lower;
  std::u16string rendering;
  lexaret::TPosition lastBegin = 0;
  lexaret::TPosition lastEnd = 0;

  void operator()(std::u16string_view token, lexaret::TPosition begins, lexaret::TPosition ends, std::int32_t,
                  lexaret::TToT kind) {
    using lexaret::THow;
    const auto n = static_cast<lexaret::TPosition>(text.size());
    const bool delimited = format == THow::JWhiteSpaces || format == THow::JTabDelimited;
    // Lines and empty delimited tokens are exempt from these bounds, and such empty tokens leave
    // `lastEnd` untouched.
    if (format != THow::JLines && !(delimited && token.empty())) {
      // Positions count from 1 and `ends` is inclusive, so begins 4 with ends 3 still passes as an
      // empty span.
      if (begins < 1 || ends > n || begins > ends + 1) std::abort();
      if (begins <= lastEnd) std::abort();  // tokens come in text order and do not overlap
      lastBegin = begins;
      lastEnd = ends;
    }
    // Looser than for words: a line may begin at the previous line's end, but not before it.
    if (format == THow::JLines && (begins < lastEnd || ends < begins)) std::abort();
    if (format == THow::JLines) lastEnd = ends;
    if (delimited && !token.empty()) {
      // The bounds check above has already passed, so `begins - 1` cannot wrap. Positions 3 to 5
      // give substr(2, 3).
      std::u16string_view between = std::u16string_view(text).substr(begins - 1, ends - begins + 1);
      if (between.size() != token.size()) std::abort();
      for (std::size_t k = 0; k < token.size(); ++k) {
        if ((lower ? lexaret::ProcessLocale()->LowerCase(between[k]) : between[k]) != token[k]) std::abort();
      }
    }
    rendering += token;
    rendering += u'|';
    // Positions keep only their low 16 bits here, so 65537 renders like 1.
    rendering += static_cast<char16_t>(begins);
    rendering += static_cast<char16_t>(ends);
    rendering += static_cast<char16_t>(kind);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TRecorder recorder;
  // The first byte is a mixed-radix number: format, then lower-casing, then vector level.
  recorder.format = static_cast<lexaret::THow>(data[0] % lexaret::kFormatCount);
  recorder.lower = (data[0] / lexaret::kFormatCount) % 2 == 1;
  // Units are little-endian pairs; an odd last byte is dropped.
  for (std::size_t k = 1; k + 1 < size; k += 2) {
    recorder.text += static_cast<char16_t>(data[k] | (data[k + 1] << 8));
  }
  // Every vector level this processor has, the plain one included.
  lexaret::LimitSimdLevel(static_cast<lexaret::TSimdLevel>(data[0] / (2 * lexaret::kFormatCount) % 3));
  lexaret::TTokenization tokenizer(lexaret::TMainFN::Of(recorder), recorder.lower, recorder.format);
  tokenizer.TokenizeString(recorder.text);
  // Lifted here so that the limit does not outlast this input's scan.
  lexaret::LimitSimdLevel(lexaret::DetectedSimdLevel());

  using lexaret::THow;
  if (recorder.format == THow::JStandard || recorder.format == THow::JArab || recorder.format == THow::JCorpus) {
    TRecorder reference;
    reference.text = recorder.text;
    reference.format = recorder.format;
    reference.lower = recorder.lower;
    // JArab's reference runs without lower-casing, so its tokens must match whether or not `lower`
    // was set.
    lexaret::test::ReferenceScan(recorder.format, recorder.lower && recorder.format != THow::JArab, reference.text,
                                 lexaret::TMainFN::Of(reference));
    if (reference.rendering != recorder.rendering) std::abort();
  }
  return 0;
}

// The strict UTF-8 decoder against glibc's iconv: both accept or both
// reject, and what they accept decodes to the same units (a leading
// byte-order mark is ours to drop). The same bytes cut into two pieces at a
// point the input chooses must decode exactly as in one piece, and the
// validator must take what the decoder takes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>

#include "platform/Error.h"
#include "platform/SimdLevel.h"
#include "platform/Utf8.h"

namespace {

bool IconvDecode(const std::string& bytes, std::u16string& out) {
  static iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string wide(bytes.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = wide.data();
  std::size_t toLeft = wide.size();
  if (iconv(converter, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  out.assign(reinterpret_cast<const char16_t*>(wide.data()), (wide.size() - toLeft) / 2);
  return true;
}

bool OursDecode(const std::string& bytes, std::size_t cut, std::u16string& out) {
  try {
    lexaret::TTextBuffer buffer;
    lexaret::TUtf8Decoder decoder;
    decoder.Decode(bytes.data(), cut, buffer);
    decoder.Decode(bytes.data() + cut, bytes.size() - cut, buffer);
    decoder.Finish();
    out.assign(buffer.View());
    return true;
  } catch (const lexaret::TError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t cut = data[0] % size;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::u16string theirs, whole, pieces;
  const bool theyAccept = IconvDecode(bytes, theirs);
  const bool weAccept = OursDecode(bytes, 0, whole);
  const bool weAcceptPieces = OursDecode(bytes, std::min(cut, bytes.size()), pieces);
  if (weAccept != weAcceptPieces || (weAccept && whole != pieces)) std::abort();
  // Without vector instructions: the same units, the same errors.
  {
    std::u16string plain;
    lexaret::LimitSimdLevel(lexaret::TSimdLevel::Plain);
    const bool plainAccepts = OursDecode(bytes, std::min(cut, bytes.size()), plain);
    lexaret::LimitSimdLevel(lexaret::DetectedSimdLevel());
    if (plainAccepts != weAccept || (weAccept && plain != whole)) std::abort();
  }
  // The validator that checks files before they are read takes exactly what
  // the decoder takes, in one piece or two.
  lexaret::TUtf8Validator validator;
  const std::size_t at = std::min(cut, bytes.size());
  const bool valid = validator.Feed(bytes.data(), at) && validator.Feed(bytes.data() + at, bytes.size() - at) &&
                     validator.Finish();
  if (valid != weAccept) std::abort();
  if (theyAccept != weAccept) std::abort();
  if (weAccept) {
    if (!theirs.empty() && theirs[0] == 0xFEFF && bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) {
      theirs.erase(0, 1);
    }
    if (theirs != whole) std::abort();
  }
  return 0;
}

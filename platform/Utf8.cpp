#include "platform/Utf8.h"

#include <cstring>

#include "platform/AsciiWiden.h"
#include "platform/Error.h"
#include "platform/SimdLevel.h"

namespace lexaret {
namespace {

// Length of the sequence that `lead` starts, 0 when no sequence starts so.
inline int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 0;
}

// Whether `b` may follow in the sequence that `lead` starts: any
// continuation byte, but the second byte of some leads is narrower
// (overlongs, surrogates, past U+10FFFF).
inline bool Continues(unsigned char lead, bool second, unsigned char b) {
  unsigned char low = 0x80, high = 0xBF;
  if (second) {
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  return b >= low && b <= high;
}

// Decodes one complete sequence of `length` bytes at `p`, writing one or two
// units; returns the number of units written, 0 when ill-formed.
inline int DecodeSequence(const unsigned char* p, int length, char16_t* out) {
  unsigned char b0 = p[0];
  switch (length) {
    case 1:
      out[0] = b0;
      return 1;
    case 2:
      if ((p[1] & 0xC0) != 0x80) return 0;
      out[0] = static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
      return 1;
    case 3: {
      unsigned char low = 0x80, high = 0xBF;
      if (b0 == 0xE0) low = 0xA0;       // overlong
      else if (b0 == 0xED) high = 0x9F;  // surrogates
      if (p[1] < low || p[1] > high || (p[2] & 0xC0) != 0x80) return 0;
      out[0] = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      return 1;
    }
    case 4: {
      unsigned char low = 0x80, high = 0xBF;
      if (b0 == 0xF0) low = 0x90;       // overlong
      else if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
      if (p[1] < low || p[1] > high || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) return 0;
      std::uint32_t cp = ((b0 & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
      cp -= 0x10000;
      out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
      out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      return 2;
    }
  }
  return 0;
}

// Decodes the complete sequences of [p, end) into `out` (room for end - p
// units). Returns the number of units written; `p` is left at the first byte
// of a sequence cut by `end`, if any.
std::size_t DecodeRun(const unsigned char*& p, const unsigned char* end, char16_t* out) {
  char16_t* const outStart = out;
  const TSimdLevel level = ActiveSimdLevel();
  while (p < end) {
    // Plain ASCII goes eight bytes at a time; eight such bytes are likely
    // the start of a longer run, which then goes a vector at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      for (int k = 0; k < 8; ++k) out[k] = p[k];
      out += 8;
      p += 8;
      if (level != TSimdLevel::Plain) {
        const std::size_t widened = WidenAscii(p, end, out, level);
        p += widened;
        out += widened;
      }
    }
    if (p >= end) break;
    unsigned char lead = *p;
    if (lead < 0x80) {
      *out++ = lead;
      ++p;
      continue;
    }
    int length = SequenceLength(lead);
    if (length == 0) throw TError::NoMapping();
    if (end - p < length) {
      // A cut sequence: its present bytes must already be a valid start, so
      // that the error does not wait for bytes that cannot mend it.
      for (const unsigned char* q = p + 1; q < end; ++q) {
        if ((*q & 0xC0) != 0x80) throw TError::NoMapping();
      }
      if (end - p >= 2) {
        if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F) ||
            (lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F)) {
          throw TError::NoMapping();
        }
      }
      break;
    }
    int units = DecodeSequence(p, length, out);
    if (units == 0) throw TError::NoMapping();
    out += units;
    p += length;
  }
  return static_cast<std::size_t>(out - outStart);
}

}  // namespace

void TUtf8Decoder::Decode(const char* bytes, std::size_t size, TTextBuffer& out) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + size;
  std::size_t before = out.Size();
  // Finish a sequence that the previous piece cut.
  if (pendingSize_ > 0) {
    int length = SequenceLength(pending_[0]);
    while (pendingSize_ < length && p < end) pending_[pendingSize_++] = *p++;
    if (pendingSize_ < length) {
      const unsigned char* q = pending_;
      DecodeRun(q, pending_ + pendingSize_, out.Reserve(4));  // validates the prefix
      return;
    }
    int units = DecodeSequence(pending_, length, out.Reserve(2));
    if (units == 0) throw TError::NoMapping();
    out.Commit(static_cast<std::size_t>(units));
    pendingSize_ = 0;
  }
  out.Commit(DecodeRun(p, end, out.Reserve(static_cast<std::size_t>(end - p))));
  pendingSize_ = static_cast<int>(end - p);
  std::memcpy(pending_, p, static_cast<std::size_t>(pendingSize_));

  // The first character of the stream, if it is U+FEFF (EF BB BF), is the
  // byte-order mark and not text.
  if (atStart_ && out.Size() > before) {
    atStart_ = false;
    char16_t* first = out.Data() + before;
    if (*first == 0xFEFF) {
      std::memmove(first, first + 1, (out.Size() - before - 1) * sizeof(char16_t));
      out.Shrink(out.Size() - 1);
    }
  }
}

namespace detail {

bool TSequenceState::Start(unsigned char b) {
  const int length = SequenceLength(b);
  if (length == 0) return false;
  needed = length - 1;
  lead = b;
  second = true;
  return true;
}

bool TSequenceState::Continue(unsigned char b) {
  if (!Continues(lead, second, b)) return false;
  second = false;
  --needed;
  return true;
}

}  // namespace detail

bool TUtf8Locator::Feed(const char* bytes, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k, ++offset_) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (sequence_.needed == 0) {
      sequenceStart_ = offset_;
      if (b < 0x80) {
        if (b == '\n') {
          ++line_;
          lineStart_ = offset_ + 1;
        }
        continue;
      }
      if (!sequence_.Start(b)) return false;
      continue;
    }
    if (!sequence_.Continue(b)) return false;
  }
  return true;
}

bool TUtf8Locator::Finish() { return sequence_.needed == 0; }

bool TUtf8Validator::Feed(const char* bytes, std::size_t size) {
  std::size_t k = 0;
  while (k < size) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (sequence_.needed > 0) {
      if (!sequence_.Continue(b)) return false;
      ++k;
      continue;
    }
    // ASCII, the common case, a word at a time.
    if (k + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + k, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        k += 8;
        continue;
      }
    }
    if (b >= 0x80 && k + 4 <= size) {
      // A sequence wholly inside the piece is checked at once, by the
      // decoder's own test; the byte-by-byte state is for sequences cut by
      // the piece's end.
      const int length = SequenceLength(b);
      char16_t units[2];
      if (length == 0 || DecodeSequence(reinterpret_cast<const unsigned char*>(bytes) + k, length, units) == 0) {
        return false;
      }
      k += static_cast<std::size_t>(length);
      continue;
    }
    ++k;
    if (b >= 0x80 && !sequence_.Start(b)) return false;
  }
  return true;
}

std::string TUtf8Locator::Sentence() const {
  return "The first byte that is not UTF-8 is at line " + std::to_string(Line()) + ", byte " +
         std::to_string(ByteInLine()) + " of the line (byte offset " + std::to_string(Offset()) +
         " in the file). Lexaret reads UTF-8 text only.";
}

void TUtf8Decoder::Finish() {
  if (pendingSize_ > 0) throw TError::NoMapping();
}

std::u16string DecodeUtf8(std::string_view bytes) {
  TTextBuffer buffer;
  TUtf8Decoder decoder;
  decoder.Decode(bytes.data(), bytes.size(), buffer);
  decoder.Finish();
  return std::u16string(buffer.View());
}

std::u16string DecodeUtf8Lenient(std::string_view bytes) {
  std::u16string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* end = p + bytes.size();
  while (p < end) {
    int length = SequenceLength(*p);
    char16_t units[2];
    int written = 0;
    if (length != 0 && end - p >= length) written = DecodeSequence(p, length, units);
    if (written == 0) {
      out.push_back(0xFFFD);
      ++p;
    } else {
      out.append(units, static_cast<std::size_t>(written));
      p += length;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;
      }
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

}  // namespace lexaret

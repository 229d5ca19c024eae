// What the tokenizer delivers and to whom: the token kinds, the input
// formats and the token callback TMainFN.
//
// The tokenizer drives and pushes every token into one TMainFN, synchronously
// and in text order. The callback receives:
//   Token        the token's text, lent for the call only: a view into the
//                decoded text or into a buffer that the next token reuses. A
//                receiver that keeps it keeps a copy. It can be empty.
//   TokenBegins  1-based code-unit position of the token's first unit in the
//                text of the file (after a byte-order mark was dropped).
//   TokenEnds    1-based position of its last unit (one line format: just
//                after the line).
//   FileIndex    the tokenizer's file index at the moment of the call.
//   ToT          the token's kind.
// An exception thrown by the receiver ends the tokenizing call at once and
// reaches its caller unchanged.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexaret {

enum class TToT : std::uint8_t { zStandard, zNumeral, zInterpunction };

enum class THow : std::uint8_t { JStandard, JArab, JLines, JWhiteSpaces, JTabDelimited, JCorpus };
inline constexpr int kFormatCount = 6;

// Positions are 64-bit so that a text of more than 2^31 code units does not
// wrap them.
using TPosition = std::int64_t;

// A non-owning reference to a receiver and the function that takes its
// tokens: no allocation, one indirect call per token.
class TMainFN {
 public:
  using TFunction = void (*)(void* receiver, std::u16string_view Token, TPosition TokenBegins,
                             TPosition TokenEnds, std::int32_t FileIndex, TToT ToT);

  TMainFN() = default;
  TMainFN(void* receiver, TFunction function) : receiver_(receiver), function_(function) {}

  // Binds a member function: TMainFN::Bind<&TSarvent::ProcessToken>(this).
  template <auto Method, class TReceiver>
  static TMainFN Bind(TReceiver* receiver) {
    return TMainFN(receiver, [](void* r, std::u16string_view token, TPosition begins, TPosition ends,
                                std::int32_t fileIndex, TToT kind) {
      (static_cast<TReceiver*>(r)->*Method)(token, begins, ends, fileIndex, kind);
    });
  }

  // Binds any callable, which must outlive the TMainFN.
  template <class TCallable>
  static TMainFN Of(TCallable& callable) {
    return TMainFN(&callable, [](void* r, std::u16string_view token, TPosition begins, TPosition ends,
                                 std::int32_t fileIndex, TToT kind) {
      (*static_cast<TCallable*>(r))(token, begins, ends, fileIndex, kind);
    });
  }

  void operator()(std::u16string_view Token, TPosition TokenBegins, TPosition TokenEnds,
                  std::int32_t FileIndex, TToT ToT) const {
    function_(receiver_, Token, TokenBegins, TokenEnds, FileIndex, ToT);
  }

 private:
  void* receiver_ = nullptr;
  TFunction function_ = [](void*, std::u16string_view, TPosition, TPosition, std::int32_t, TToT) {};
};

// Told when the tokens of one text (a file or a string) have all been
// delivered, before the tokenizing call returns: a receiver that holds
// tokens back to batch its work finishes them here.
struct TTextEndFN {
  void* receiver = nullptr;
  void (*function)(void* receiver) = nullptr;
  void operator()() const {
    if (function != nullptr) function(receiver);
  }
};

}  // namespace lexaret

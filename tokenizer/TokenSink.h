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

#include "platform/FunctionRef.h"

namespace lexaret {

enum class TToT : std::uint8_t { zStandard, zNumeral, zInterpunction };

enum class THow : std::uint8_t { JStandard, JArab, JLines, JWhiteSpaces, JTabDelimited, JCorpus };
inline constexpr int kFormatCount = 6;
// The formats' short names, in THow's order: what lexaret-batch --format
// takes and the settings file records.
inline constexpr const char* kFormatShortNames[kFormatCount] = {"standard", "arabic", "lines", "spaces", "tabs", "corpus"};

// Positions are 64-bit so that a text of more than 2^31 code units does not
// wrap them.
using TPosition = std::int64_t;

// The token callback: a receiver and the function that takes its tokens.
// TMainFN::Bind<&TSarvent::ProcessToken>(this) binds a member function,
// TMainFN::Of(callable) any callable object.
using TMainFN = TFunctionRef<void(std::u16string_view Token, TPosition TokenBegins, TPosition TokenEnds,
                                  std::int32_t FileIndex, TToT ToT)>;

}  // namespace lexaret

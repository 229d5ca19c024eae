// Reading a whole UTF-8 text file into UTF-16.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/FunctionRef.h"
#include "platform/TextBuffer.h"

namespace lexaret {

// Called after each piece of a file is read, with the number of its bytes.
using TReadProgress = TFunctionRef<void(std::uint64_t bytes)>;

// Replaces the contents of `text` by the decoded text of the file `name`
// (byte-order mark dropped). Throws TError::CannotOpen when the file cannot be
// opened or read (or is no regular file, for TInputKind::RegularFile) and
// TError::NoMapping, naming the file in its context, when it is not
// well-formed UTF-8; the whole file is decoded before this returns, so a
// caller never sees part of a bad file.
void ReadUtf8File(std::u16string_view name, TTextBuffer& text, TReadProgress progress = {},
                  TInputKind kind = TInputKind::RegularFile);

}  // namespace lexaret

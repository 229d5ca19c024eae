// Between the core's UTF-16 strings and the Windows API's wide strings
// (UTF-16 too), and the system's words for an error code. Windows only.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace lexaret {

inline std::wstring WideName(std::u16string_view name) { return std::wstring(name.begin(), name.end()); }

// The system's description of `error` in UTF-8, trailing full stop and blanks
// left for TrimReason.
std::string SystemReason(DWORD error);

}  // namespace lexaret

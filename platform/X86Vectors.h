// The x86 vector intrinsics, where the target is x86-64: LEXARET_X86 says
// whether they are there. Code elsewhere keeps its plain path.
#pragma once

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define LEXARET_X86 1
#endif

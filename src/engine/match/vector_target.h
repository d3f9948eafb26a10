#pragma once
// The vector intrinsics, and a function attribute that lets one function use
// an instruction set the rest of the 32-bit build may not assume (SSE2,
// AVX2), chosen at run time. MSVC needs no attribute for intrinsics.
#if defined(_MSC_VER)
#include <intrin.h>
#define KESTRUNE_TARGET(features)
#else
#include <immintrin.h>
#define KESTRUNE_TARGET(features) __attribute__((target(features)))
#endif

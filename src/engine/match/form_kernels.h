#pragma once
// The scan of one piece, once per instruction set: each tests the anchor
// bytes of every form at once and confirms the candidates. They answer
// alike; only their speed differs.
#include "engine/match/form_scan.h"

bool scalarScan(FormScan& scan);
std::size_t scalarSameBytes(const unsigned char* content, const unsigned char* mask, const unsigned char* want,
                            std::size_t count);

namespace sse2 {
bool vectorScan(FormScan& scan);
std::size_t sameBytes(const unsigned char* content, const unsigned char* mask, const unsigned char* want,
                      std::size_t count);
}  // namespace sse2

namespace avx2 {
bool vectorScan(FormScan& scan);
std::size_t sameBytes(const unsigned char* content, const unsigned char* mask, const unsigned char* want,
                      std::size_t count);
}  // namespace avx2

#pragma once
// The scan of one piece, once per instruction set: each tests the anchor
// bytes of every form at once and confirms the candidates. They answer
// alike; only their speed differs.
#include "engine/match/form_scan.h"

bool scalarScan(FormScan& scan);

namespace sse2 {
bool vectorScan(FormScan& scan);
}  // namespace sse2

namespace avx2 {
bool vectorScan(FormScan& scan);
}  // namespace avx2

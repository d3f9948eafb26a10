#pragma once
// The vector instruction sets a processor runs, as far as the matching's
// kernels ask: a value, so that the rules choose a kernel without asking the
// system themselves.
struct VectorSets {
  bool sse2 = false;
  bool avx2 = false;
};

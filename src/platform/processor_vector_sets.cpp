#include "platform/processor_vector_sets.h"

#include <windows.h>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace {

// AVX2 needs the processor's word and the system's: that it saves the wide
// registers on a switch. Windows before 10 knows no feature number for it,
// so the processor is asked directly.
bool processorRunsAvx2() {
#if defined(_MSC_VER)
  int info[4];
  __cpuid(info, 0);
  if (info[0] < 7) return false;
  __cpuid(info, 1);
  const bool osSavesAvx = (info[2] & (1 << 27)) && (info[2] & (1 << 28)) && ((_xgetbv(0) & 6) == 6);
  __cpuidex(info, 7, 0);
  return osSavesAvx && (info[1] & (1 << 5));
#else
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#endif
}

}  // namespace

const VectorSets& processorVectorSets() {
  // Windows versions that the program runs on run on processors without
  // SSE2 too.
  static const VectorSets sets{IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != FALSE,
                               IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) && processorRunsAvx2()};
  return sets;
}

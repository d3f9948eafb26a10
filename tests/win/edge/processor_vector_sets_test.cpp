// The processor's vector sets as the system tells them, against the
// compiler's own run-time check of the same processor.
#include "platform/processor_vector_sets.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessorVectorSetsTest, AreTheSetsTheProcessorRuns) {
  __builtin_cpu_init();
  const VectorSets& sets = processorVectorSets();
  EXPECT_EQ(sets.sse2, __builtin_cpu_supports("sse2") != 0);
  EXPECT_EQ(sets.avx2, __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(&sets, &processorVectorSets()) << "asked once";
}

}  // namespace

#pragma once
// Finders as the tests make them: every kernel that this processor runs, and
// a finder of the ANSI form alone (the byte rules of the code page, without
// the UTF-8 and UTF-16 forms).
#include <string>
#include <string_view>
#include <vector>

#include "engine/match/form_finder.h"
#include "engine/match/text_forms.h"
#include "platform/vector_sets.h"

// The program asks Windows (processor_vector_sets.h); the native tests ask
// the compiler's run-time check, which does the same work on this machine.
inline VectorSets testProcessorVectorSets() {
#if defined(__GNUC__)
  __builtin_cpu_init();
  return {__builtin_cpu_supports("sse2") != 0, __builtin_cpu_supports("avx2") != 0};
#else
  return {};
#endif
}

// Each copy of the scan that this processor can run, the plain one first.
inline std::vector<FormFinder::Kernel> runnableKernels() {
  using Kernel = FormFinder::Kernel;
  const VectorSets sets = testProcessorVectorSets();
  std::vector<Kernel> all{Kernel::Scalar};
  if (sets.sse2) all.push_back(Kernel::Sse2);
  if (sets.avx2) all.push_back(Kernel::Avx2);
  return all;
}

inline FormFinder ansiOnlyFinder(std::string_view needle, const LowerMap& fold = identityLowerMap(),
                                 const CodePageFacts& facts = {}) {
  TextForms forms;
  forms.ansi = std::string(needle);
  return FormFinder(forms, fold, facts, nullptr, FormFinder::kernelFor(testProcessorVectorSets()));
}

// Whether the finder finds its text in the whole content, read as one piece
// of a file without a mark, through `kernel`.
inline bool foundInOnePiece(const FormFinder& finder, std::string_view content,
                            FormFinder::Kernel kernel = FormFinder::Kernel::Best) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
  return finder.foundWith(kernel, Piece{bytes, bytes, content.size(), 0, 0, UnitOrder::Unmarked});
}

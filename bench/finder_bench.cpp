// The finder's ANSI form (its simplest use) in memory, natively, beside
// glibc's memmem.
#include <benchmark/benchmark.h>

#include <cstring>

#include "finder_cases.h"
#include "support/code_pages.h"
#include "support/form_finders.h"
#include "support/lower_maps.h"

namespace {

void finder(benchmark::State& state, const FinderCase& c, bool caseSensitive) {
  const std::string buffer = benchBuffer(c);
  // Case-sensitive runs look for the upper-case form, so that at-end cases match.
  const std::string wanted = caseSensitive && c.atEnd ? upperNeedle(c) : c.needle;
  const FormFinder f = ansiOnlyFinder(wanted, caseSensitive ? identityLowerMap() : cp1252LowerMap());
  for (auto _ : state) benchmark::DoNotOptimize(foundInOnePiece(f, buffer));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}

void glibcMemmem(benchmark::State& state, const FinderCase& c) {
  const std::string buffer = benchBuffer(c);
  const std::string wanted = c.atEnd ? upperNeedle(c) : c.needle;
  for (auto _ : state) benchmark::DoNotOptimize(memmem(buffer.data(), buffer.size(), wanted.data(), wanted.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}

// Code page 932: only candidates cost anything beyond the fast test. Over
// text without one the rule runs at the fast test's speed; text of katakana A
// alone (83 41) makes every other byte a candidate for "A", each rejected.
void doubleByte(benchmark::State& state, const std::string& buffer, const std::string& needle) {
  const CodePageFacts facts = shiftJisFacts();
  const FormFinder f = ansiOnlyFinder(needle, identityLowerMap(), facts);
  for (auto _ : state) benchmark::DoNotOptimize(foundInOnePiece(f, buffer));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}

const bool registered = [] {
  const FinderCase none = finderCases()[4];  // "kestrune", in none of the text
  benchmark::RegisterBenchmark("double-byte/len8/none", doubleByte, benchBuffer(none), none.needle);
  std::string katakana;
  while (katakana.size() < BenchBufferSize) katakana += "\x83\x41";
  benchmark::RegisterBenchmark("double-byte/katakana-a/every-other-byte-a-candidate", doubleByte, katakana, "A");

  for (const FinderCase& c : finderCases()) {
    benchmark::RegisterBenchmark(("insensitive/" + c.name).c_str(), finder, c, false);
    benchmark::RegisterBenchmark(("sensitive/" + c.name).c_str(), finder, c, true);
    benchmark::RegisterBenchmark(("memmem/" + c.name).c_str(), glibcMemmem, c);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();

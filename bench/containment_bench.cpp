// The containment test in memory, natively, beside glibc's memmem.
#include <benchmark/benchmark.h>

#include <cstring>

#include "containment_cases.h"
#include "support/lower_maps.h"

namespace {

// Builds the text and the finder before the loop, so that only the search itself is timed.
void finder(benchmark::State& state, const ContainmentCase& c, bool caseSensitive) {
  const std::string buffer = benchBuffer(c);
  // Case-sensitive runs look for the upper-case form, so that at-end cases match.
  const std::string wanted = caseSensitive && c.atEnd ? upperNeedle(c) : c.needle;
  const NeedleFinder f(wanted, caseSensitive ? identityLowerMap() : cp1252LowerMap());
  // DoNotOptimize counts as a use of the answer; without it the compiler might drop the search.
  for (auto _ : state) benchmark::DoNotOptimize(f.foundIn(buffer));
  // Counting the whole buffer per iteration is right because a match, where there is one, ends at
  // the last byte.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}

void glibcMemmem(benchmark::State& state, const ContainmentCase& c) {
  const std::string buffer = benchBuffer(c);
  // memmem compares bytes exactly, so an at-end case must be sought in the upper case the buffer
  // holds.
  const std::string wanted = c.atEnd ? upperNeedle(c) : c.needle;
  for (auto _ : state) benchmark::DoNotOptimize(memmem(buffer.data(), buffer.size(), wanted.data(), wanted.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}

// Initialising this constant runs the registrations before main starts.
const bool registered = [] {
  for (const ContainmentCase& c : containmentCases()) {
    benchmark::RegisterBenchmark(("insensitive/" + c.name).c_str(), finder, c, false);
    benchmark::RegisterBenchmark(("sensitive/" + c.name).c_str(), finder, c, true);
    benchmark::RegisterBenchmark(("memmem/" + c.name).c_str(), glibcMemmem, c);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();

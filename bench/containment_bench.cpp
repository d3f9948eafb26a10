// The containment test in memory, natively, beside glibc's memmem.
#include <benchmark/benchmark.h>

#include <cstring>

#include "containment_cases.h"

namespace {

void finder(benchmark::State& state, const ContainmentCase& c, bool caseSensitive) {
  const std::string buffer = benchBuffer(c);
  // Case-sensitive runs look for the upper-case form, so that at-end cases match.
  std::string wanted = c.needle;
  if (caseSensitive && c.atEnd)
    for (char& ch : wanted)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  const NeedleFinder f(wanted, caseSensitive ? identityLowerMap() : westernFold());
  for (auto _ : state) benchmark::DoNotOptimize(f.foundIn(buffer));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}

void glibcMemmem(benchmark::State& state, const ContainmentCase& c) {
  const std::string buffer = benchBuffer(c);
  std::string wanted = c.needle;
  if (c.atEnd)
    for (char& ch : wanted)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  for (auto _ : state) benchmark::DoNotOptimize(memmem(buffer.data(), buffer.size(), wanted.data(), wanted.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(buffer.size()));
}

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

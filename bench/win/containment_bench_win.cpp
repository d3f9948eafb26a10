// The containment test in memory, built for i686 and run under Wine: GB/s of
// the case-insensitive and the case-sensitive test, median of seven runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "containment_cases.h"

namespace {

double secondsNow() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double gigabytesPerSecond(const NeedleFinder& finder, const std::string& buffer, bool& found) {
  double times[7];
  for (double& t : times) {
    const double start = secondsNow();
    found = finder.foundIn(buffer);
    t = secondsNow() - start;
  }
  std::sort(times, times + 7);
  return static_cast<double>(buffer.size()) / 1e9 / times[3];
}

}  // namespace

int main() {
  std::printf("case\tinsensitive_GBps\tsensitive_GBps\n");
  for (const ContainmentCase& c : containmentCases()) {
    const std::string buffer = benchBuffer(c);
    std::string upper = c.needle;
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    bool foundInsensitive = false, foundSensitive = false;
    const double insensitive = gigabytesPerSecond(NeedleFinder(c.needle, westernFold()), buffer, foundInsensitive);
    const double sensitive = gigabytesPerSecond(NeedleFinder(upper, identityLowerMap()), buffer, foundSensitive);
    std::printf("%s\t%.2f\t%.2f%s\n", c.name.c_str(), insensitive, sensitive,
                foundInsensitive == c.atEnd && foundSensitive == c.atEnd ? "" : "\tWRONG ANSWER");
  }
  return 0;
}

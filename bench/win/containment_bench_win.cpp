// The containment test in memory, built for i686 and run under Wine: GB/s of
// the case-insensitive and the case-sensitive test, median of seven runs.
#include <cstdio>
#include <vector>

#include "clock.h"
#include "containment_cases.h"
#include "support/lower_maps.h"

namespace {

double gigabytesPerSecond(const NeedleFinder& finder, const std::string& buffer, bool& found) {
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const double start = seconds();
    found = finder.foundIn(buffer);
    times.push_back(seconds() - start);
  }
  return static_cast<double>(buffer.size()) / 1e9 / median(times);
}

}  // namespace

int main() {
  std::printf("case\tinsensitive_GBps\tsensitive_GBps\n");
  for (const ContainmentCase& c : containmentCases()) {
    const std::string buffer = benchBuffer(c);
    const std::string upper = upperNeedle(c);
    bool foundInsensitive = false, foundSensitive = false;
    const double insensitive = gigabytesPerSecond(NeedleFinder(c.needle, cp1252LowerMap()), buffer, foundInsensitive);
    const double sensitive = gigabytesPerSecond(NeedleFinder(upper, identityLowerMap()), buffer, foundSensitive);
    std::printf("%s\t%.2f\t%.2f%s\n", c.name.c_str(), insensitive, sensitive,
                foundInsensitive == c.atEnd && foundSensitive == c.atEnd ? "" : "\tWRONG ANSWER");
  }
  return 0;
}

// The finder in memory, built for i686 and run under Wine: GB/s of its ANSI
// form alone (its simplest use), case-insensitive and case-sensitive, median
// of seven runs, in one piece;
// then the one-pass test of every form (ANSI and UTF-16 for the ASCII
// needle, UTF-8 too for the needle with "\u00fc" after its first letter),
// case-insensitive, in pieces of 256 KiB as the scan reads them.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "clock.h"
#include "engine/match/form_finder.h"
#include "finder_cases.h"
#include "platform/processor_vector_sets.h"
#include "support/form_finders.h"
#include "support/lower_maps.h"
#include "support/unit_lowerings.h"

namespace {

double gigabytesPerSecond(const FormFinder& finder, const std::string& buffer, bool& found) {
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const double start = seconds();
    found = foundInOnePiece(finder, buffer);
    times.push_back(seconds() - start);
  }
  return static_cast<double>(buffer.size()) / 1e9 / median(times);
}

double formsGigabytesPerSecond(const FormFinder& finder, const std::string& buffer, bool& found) {
  constexpr std::size_t PieceSize = 256 * 1024;
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const double start = seconds();
    found = false;
    for (std::size_t at = 0; at < buffer.size() && !found; at += PieceSize) {
      const std::size_t size = std::min(buffer.size() - at, PieceSize);
      found = finder.foundIn(Piece{bytes + at, bytes + at, size, at, 0, UnitOrder::Unmarked});
    }
    times.push_back(seconds() - start);
  }
  return static_cast<double>(buffer.size()) / 1e9 / median(times);
}

FormFinder formsOf(const std::string& needle, const UnitLowering& lowering) {
  SearchNeedle searched{std::u16string(needle.begin(), needle.end()), needle, false};
  return FormFinder(textForms(searched, &lowering), cp1252LowerMap(), {}, &lowering,
                    FormFinder::kernelFor(processorVectorSets()));
}

}  // namespace

int wmain() {
  std::printf("case\tinsensitive_GBps\tsensitive_GBps\n");
  for (const FinderCase& c : finderCases()) {
    const std::string buffer = benchBuffer(c);
    const std::string upper = upperNeedle(c);
    bool foundInsensitive = false, foundSensitive = false;
    const double insensitive = gigabytesPerSecond(ansiOnlyFinder(c.needle, cp1252LowerMap()), buffer, foundInsensitive);
    const double sensitive = gigabytesPerSecond(ansiOnlyFinder(upper, identityLowerMap()), buffer, foundSensitive);
    std::printf("%s\t%.2f\t%.2f%s\n", c.name.c_str(), insensitive, sensitive,
                foundInsensitive == c.atEnd && foundSensitive == c.atEnd ? "" : "\tWRONG ANSWER");
  }
  static const UnitLowering lowering = testUnitLowering();
  std::printf("case\tforms_ascii_GBps\tforms_beyond_ascii_GBps\n");
  for (const FinderCase& c : finderCases()) {
    if (c.atEnd) continue;
    const std::string buffer = benchBuffer(c);
    std::string beyond = c.needle.substr(0, 1) + "\xfc" + c.needle.substr(1);
    SearchNeedle searched{std::u16string(c.needle.begin(), c.needle.begin() + 1) + u"\u00fc" +
                              std::u16string(c.needle.begin() + 1, c.needle.end()),
                          beyond, false};
    const FormFinder beyondForms(textForms(searched, &lowering), cp1252LowerMap(), {}, &lowering,
                                 FormFinder::kernelFor(processorVectorSets()));
    bool foundAscii = false, foundBeyond = false;
    const double ascii = formsGigabytesPerSecond(formsOf(c.needle, lowering), buffer, foundAscii);
    const double wide = formsGigabytesPerSecond(beyondForms, buffer, foundBeyond);
    std::printf("%s\t%.2f\t%.2f%s\n", c.name.c_str(), ascii, wide, !foundAscii && !foundBeyond ? "" : "\tWRONG ANSWER");
  }
  return 0;
}

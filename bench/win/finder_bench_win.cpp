// The finder in memory, built for i686 and run under Wine: GB/s of its ANSI
// form alone (its simplest use), case-insensitive and case-sensitive, median
// of seven runs, in one piece;
// then the one-pass test of every form (ANSI and UTF-16 for the ASCII
// needle, UTF-8 too for the needle with "\u00fc" after its first letter),
// case-insensitive, in pieces of 256 KiB as the scan reads them; then the
// texts that were once slow in every form (ANSI, UTF-16 in a marked file,
// UTF-8 beyond ASCII, the ANSI form of code page 932), each beside an
// ordinary text of its length over the same data, in seconds.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "clock.h"
#include "engine/match/form_finder.h"
#include "finder_cases.h"
#include "platform/processor_vector_sets.h"
#include "support/code_pages.h"
#include "support/form_finders.h"
#include "support/lower_maps.h"
#include "support/unit_lowerings.h"

namespace {

// Times seven searches of the whole buffer; `found` keeps the last run's answer, which the caller
// checks against the case.
double gigabytesPerSecond(const FormFinder& finder, const std::string& buffer, bool& found) {
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const double start = seconds();
    found = foundInOnePiece(finder, buffer);
    times.push_back(seconds() - start);
  }
  // Gigabytes are decimal: 64 MiB is 67,108,864 bytes, so a median of 0.01 s gives 6.71.
  return static_cast<double>(buffer.size()) / 1e9 / median(times);
}

// The rate divides by the whole buffer although a match ends a run early, so it holds only for
// texts that do not occur. Both users of the figure flag a found text as a wrong answer.
double formsGigabytesPerSecond(const FormFinder& finder, const std::string& buffer, bool& found) {
  constexpr std::size_t PieceSize = 256 * 1024;
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const double start = seconds();
    // Must be reset for each run: the loop below tests it, and an answer left from the run before
    // would end this one at once.
    found = false;
    for (std::size_t at = 0; at < buffer.size() && !found; at += PieceSize) {
      // The last piece takes what remains: 600 KiB is read as 256, 256 and 88.
      const std::size_t size = std::min(buffer.size() - at, PieceSize);
      // The unit order is judged from the start of the whole buffer, not of the piece, because a
      // byte order mark stands only there.
      found = finder.foundIn(Piece{bytes + at, bytes + at, size, at, 0, unitOrderOf(bytes, buffer.size())});
    }
    times.push_back(seconds() - start);
  }
  return static_cast<double>(buffer.size()) / 1e9 / median(times);
}

// Turns the rate back into the median time: dividing the size by size / time leaves the time.
double piecesSeconds(const FormFinder& finder, const std::string& buffer, bool& found) {
  return static_cast<double>(buffer.size()) / 1e9 / formsGigabytesPerSecond(finder, buffer, found);
}

// Writes the little-endian mark and then each unit with its low byte first, so "A" (0x0041)
// becomes 41 00.
std::string utf16Of(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t u : text) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// For ASCII only: where char is signed, a byte from 0x80 up would widen to a unit such as 0xFFFC.
std::u16string widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The program's finder for a text: insensitive in code page 1252, or exact
// in code page 932.
FormFinder programsFinder(const std::u16string& text, bool doubleByte, const UnitLowering& lowering) {
  // Stays without a value when a character lies beyond ASCII, so such a text gets no ANSI form
  // here. Below 0x80 the narrowing loses nothing.
  std::optional<std::string> ansi;
  if (std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x80; })) {
    ansi = std::string(text.begin(), text.end());
    // The finder lowers the data through the same map, so the text has to be lowered as well: "Zq"
    // is sought as "zq".
    if (!doubleByte) *ansi = applyLowerMap(*ansi, cp1252LowerMap());
  }
  const SearchNeedle needle{text, ansi, doubleByte};
  // The same choice of lowering goes to the forms and to the finder, so that text and data are
  // treated alike; null leaves case as it is.
  const UnitLowering* fold = doubleByte ? nullptr : &lowering;
  return FormFinder(textForms(needle, fold), doubleByte ? identityLowerMap() : cp1252LowerMap(),
                    doubleByte ? shiftJisFacts() : CodePageFacts{}, fold, FormFinder::kernelFor(processorVectorSets()));
}

// Prints sixteen rows, four cases in four forms. The texts repeat what the data repeats, so they
// agree with it for long stretches without ever occurring in it.
void slowTexts(const UnitLowering& lowering) {
  constexpr std::size_t Size = 32u << 20;
  std::string words;
  {
    // A case with no needle and no match at the end gives plain words, of which the first half is
    // kept.
    const FinderCase none{"", "", false};
    words = benchBuffer(none).substr(0, Size);
  }
  std::string zq, csv;
  while (zq.size() < Size) zq += "Zq";
  // A line has fewer fields than the 34 sought below, so the line break stops each near match.
  const std::string line = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";
  while (csv.size() < Size) csv += line;
  std::string periodic, zeros;
  // The forty letters match at every second byte of the "Zq" data, and only the final "e" fails.
  for (int i = 0; i < 20; ++i) periodic += "Zq";
  periodic += "e";
  // The first field has no comma before it, which gives 34 zeros and 33 commas, 67 characters.
  for (int i = 0; i < 34; ++i) zeros += i ? ",0" : "0";
  // Repeats a sentence and cuts it to the slow text's length, so that the two differ in content
  // alone: a length of 12 gives "kestrune lis".
  const auto ordinary = [](std::size_t length, bool beyondAscii) {
    std::u16string text;
    while (text.size() < length)
      text += beyondAscii ? u"kestr\u00fcne lists every file " : u"kestrune lists every file ";
    text.resize(length);
    return text;
  };
  // UTF-8 beyond ASCII: the data and the text with one letter spelled as a
  // letter of two bytes.
  const auto beyond = [](std::string text, char letter) {
    std::u16string wide;
    for (const char c : text) wide += c == letter ? u'\u00fc' : static_cast<char16_t>(c);
    return wide;
  };
  const auto utf8 = [](const std::u16string& text) { return utf8Of(text); };
  std::printf("data\ttext\tform\tslow_s\tordinary_s\tratio\n");
  const auto row = [&](const char* data, const char* text, const char* form, const std::string& bytes,
                       const std::u16string& slow, bool doubleByte) {
    bool foundSlow = false, foundOrdinary = false;
    // A slow text beyond ASCII is set beside an ordinary one beyond ASCII, so both searches use
    // the same kinds of form.
    const bool wide = std::any_of(slow.begin(), slow.end(), [](char16_t u) { return u >= 0x80; });
    const double a = piecesSeconds(programsFinder(slow, doubleByte, lowering), bytes, foundSlow);
    const double b =
        piecesSeconds(programsFinder(ordinary(slow.size(), wide), doubleByte, lowering), bytes, foundOrdinary);
    // None of these texts occurs in its data, so finding either one marks the row. A ratio of 2.00
    // means that the slow text took twice as long.
    std::printf("%s\t%s\t%s\t%.4f\t%.4f\t%.2f%s\n", data, text, form, a, b, a / b,
                foundSlow || foundOrdinary ? "\tWRONG ANSWER" : "");
  };
  // Points to the data instead of copying 32 MiB into each case; the strings above outlive the
  // array.
  const struct {
    const char* data;
    const char* text;
    const std::string* bytes;
    std::string slow;
    char letter;
  } cases[] = {
      {"words", "e  e  e  e  ", &words, "e  e  e  e  ", 'e'},
      {"words", "s x 12", &words, "ssssssssssss", 's'},
      {"Zq", "Zq x 20 + e", &zq, periodic, 'Z'},
      {"csv", "34 zero fields", &csv, zeros, '0'},
  };
  for (const auto& c : cases) {
    row(c.data, c.text, "ANSI", *c.bytes, widened(c.slow), false);
    // The data doubles in bytes here, so these seconds do not compare with the ANSI row's, but the
    // ratio still does.
    row(c.data, c.text, "UTF-16", utf16Of(widened(*c.bytes)), widened(c.slow), false);
    row(c.data, c.text, "UTF-8", utf8(beyond(*c.bytes, c.letter)), beyond(c.slow, c.letter), false);
    row(c.data, c.text, "cp932", *c.bytes, widened(c.slow), true);
  }
}

// The needle must be lower-case ASCII already: it is widened unit by unit and serves unlowered as
// its own ANSI form.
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
    // The lowering map lets the lower-case needle match the upper-case tail; the exact run next
    // needs the upper-case needle for that.
    const double insensitive = gigabytesPerSecond(ansiOnlyFinder(c.needle, cp1252LowerMap()), buffer, foundInsensitive);
    const double sensitive = gigabytesPerSecond(ansiOnlyFinder(upper, identityLowerMap()), buffer, foundSensitive);
    std::printf("%s\t%.2f\t%.2f%s\n", c.name.c_str(), insensitive, sensitive,
                foundInsensitive == c.atEnd && foundSensitive == c.atEnd ? "" : "\tWRONG ANSWER");
  }
  // The finders are given its address, so it has to outlive them.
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
  slowTexts(lowering);
  return 0;
}

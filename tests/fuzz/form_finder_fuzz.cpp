// The finder's ANSI form against the plain rule (std::search over the
// lower-cased copy), for random needles, contents and lower-case maps, with
// every kernel the processor has; and in code page 932, where a match must
// begin a character, against stepping from the first byte. Then every form
// of a text (the code page's bytes, UTF-8, UTF-16 by the file's mark), read
// in pieces, against decoding, folding and comparing from every start, with
// the fast scan and with the linear matchers; and an ASCII text in code
// pages 932 and 936, found on a character start or after a whole UTF-8
// character.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/match/form_finder.h"
#include "engine/match/utf8_reading.h"
#include "engine/scan/stream_search.h"
#include "support/code_pages.h"
#include "support/form_finders.h"
#include "support/form_reference.h"
#include "support/lower_maps.h"
#include "support/memory_source.h"
#include "support/unit_lowerings.h"

namespace {

void checkBytes(const std::uint8_t* data, std::size_t size) {
  // First byte: the map (identity, ASCII case, or folding a range to one
  // byte); second: the needle length; the rest: needle then content.
  const unsigned kind = data[0] % 3;
  LowerMap fold = kind == 1 ? asciiLowerMap() : identityLowerMap();
  if (kind == 2)
    for (unsigned c = data[0]; c < 256; c += 3) fold[c] = data[1];
  const std::size_t needleLength = std::min<std::size_t>(1 + data[1] % 40, size - 2);
  const std::string needle = applyLowerMap(std::string(reinterpret_cast<const char*>(data + 2), needleLength), fold);
  const std::string content(reinterpret_cast<const char*>(data + 2 + needleLength), size - 2 - needleLength);
  const bool expected = containsByPlainRule(content, needle, fold);
  const FormFinder finder = ansiOnlyFinder(needle, fold);
  for (const FormFinder::Kernel k : runnableKernels())
    if (foundInOnePiece(finder, content, k) != expected) std::abort();
  static const CodePageFacts sjis = shiftJisFacts();
  const std::string rawNeedle(reinterpret_cast<const char*>(data + 2), needleLength);
  const FormFinder onStarts = ansiOnlyFinder(rawNeedle, identityLowerMap(), sjis);
  // An ASCII text also counts right after a whole UTF-8 character.
  const bool expectedOnStarts =
      isAlsoReadAsUtf8(rawNeedle, sjis)
          ? reference::foundAsAsciiTextUnderDoubleByte(content, rawNeedle, identityLowerMap(), sjis)
          : foundOnCharacterStartBySteps(content, rawNeedle, sjis);
  for (const FormFinder::Kernel k : runnableKernels())
    if (foundInOnePiece(onStarts, content, k) != expectedOnStarts) std::abort();
}

// First byte: the case (bit 0 sensitive), the ANSI form (bit 1), the piece
// size (bits 2 to 4), a mark (bits 5 to 6); second: the text's length in
// units; then the text's units (two bytes each, little-endian), and the
// content.
void checkForms(const std::uint8_t* data, std::size_t size) {
  static const UnitLowering lowering = [] {
    UnitLowering map = testUnitLowering();
    map[0x0100] = u'\u00e4';  // one more unit of a longer UTF-8 form to a shorter one
    return map;
  }();
  const bool caseSensitive = data[0] & 1;
  const std::size_t units = std::min<std::size_t>(1 + data[1] % 12, (size - 2) / 2);
  if (units == 0) return;
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) text += static_cast<char16_t>(data[2 + 2 * i] | data[3 + 2 * i] << 8);
  const UnitLowering* fold = caseSensitive ? nullptr : &lowering;
  const LowerMap ansiFold = caseSensitive ? identityLowerMap() : cp1252LowerMap();
  SearchNeedle needle{text, std::nullopt, caseSensitive};
  // The ANSI form: the text's low bytes where every unit is below 0x100.
  if ((data[0] & 2) && std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x100; }))
    needle.ansi = applyLowerMap(std::string(text.begin(), text.end()), ansiFold);
  std::string content;
  const unsigned mark = (data[0] >> 5) & 3;
  if (mark == 1) content = "\xFF\xFE";
  if (mark == 2) content = "\xFE\xFF";
  content.append(reinterpret_cast<const char*>(data + 2 + 2 * units), size - 2 - 2 * units);
  const bool expected = reference::holds(content, needle, ansiFold, {}, fold);
  FormFinder finder(textForms(needle, fold), ansiFold, {}, fold);
  const std::size_t piece = 1 + ((data[0] >> 2) & 7) * 5;
  for (const int budgets : {0, 1, 2}) {
    if (budgets == 1) finder.setConfirmBudget(0, 0);
    if (budgets == 2) finder.setChoiceBudget(0, 0);
    for (const FormFinder::Kernel k : runnableKernels()) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
      if (finder.foundWith(k, Piece{bytes, bytes, content.size(), 0, 0, unitOrderOf(bytes, content.size())}) !=
          expected)
        std::abort();
    }
    StreamSearch search(finder, piece);
    MemorySource source(content, 1 + data[1] % 7);
    if (search.found(content.size(), source.reader()) != expected) std::abort();
  }
}

// An ASCII text under code page 932 or 936, in the bytes of any file, also
// a UTF-8 one: first byte the code page (bit 0), the case (bit 1) and the
// piece size (bits 2 to 4); second the text's length; then the text (its
// bytes taken below 0x80) and the content.
void checkAsciiTextUnderDoubleByte(const std::uint8_t* data, std::size_t size) {
  static const CodePageFacts sjis = shiftJisFacts();
  static const CodePageFacts gbk = gbkFacts();
  const CodePageFacts& facts = data[0] & 1 ? gbk : sjis;
  const bool caseSensitive = data[0] & 2;
  const LowerMap fold = caseSensitive ? identityLowerMap() : asciiLowerMap();
  const std::size_t length = std::min<std::size_t>(1 + data[1] % 8, size - 2);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(data[2 + i] & 0x7F);
  text = applyLowerMap(text, fold);
  const std::string content(reinterpret_cast<const char*>(data + 2 + length), size - 2 - length);
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
  for (std::size_t end = 0; end <= content.size(); ++end)
    if (endsWithUtf8Character(bytes, 0, end) != (end > 0 && reference::utf8CharacterEndsBefore(content, end)))
      std::abort();
  const bool expected = reference::foundAsAsciiTextUnderDoubleByte(content, text, fold, facts);
  TextForms forms;
  forms.ansi = text;
  FormFinder finder(forms, fold, facts, nullptr);
  for (const bool linear : {false, true}) {
    if (linear) finder.setConfirmBudget(0, 0);
    for (const FormFinder::Kernel k : runnableKernels())
      if (finder.foundWith(k, Piece{bytes, bytes, content.size(), 0, 0, UnitOrder::Unmarked}) != expected) std::abort();
    StreamSearch search(finder, 1 + ((data[0] >> 2) & 7) * 3, {}, facts);
    MemorySource source(content, 1 + data[1] % 5);
    if (search.found(content.size(), source.reader()) != expected) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  checkBytes(data, size);
  checkForms(data, size);
  checkAsciiTextUnderDoubleByte(data, size);
  return 0;
}

/*
 * Holds isUtf16WithoutMark to a table of byte strings, so that little-endian UTF-16 lacking its
 * mark is told from 8-bit text, marked files and cut units.
 */
#include "settings/text_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(IsUtf16WithoutMark, TellsMarklessUtf16FromEightBitTextAndMarkedFiles) {
  // The s suffix keeps the NULs: without it "[\0A\0" would end at its first NUL and shrink to "[".
  // In the Chinese case the bytes 2D 4E pair up as U+4E2D.
  const struct {
    const char* name;
    std::string bytes;
    bool utf16;
  } cases[] = {
      {"markless UTF-16", "[\0A\0l\0l\0]\0\r\0\n\0"s, true},
      {"markless UTF-16 of Chinese text after an ASCII key", "k\0=\0\x2d\x4e"s, true},
      {"8-bit text", "[All]\r\nsearchstring=x\r\n"s, false},
      {"8-bit text of an even length", "[All]\r\n"s, false},
      {"UTF-16 with its mark", "\xFF\xFE[\0A\0"s, false},
      {"big-endian UTF-16 with its mark", "\xFE\xFF\0[\0A"s, false},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[All]"s, false},
      {"an odd number of bytes", "[\0A\0l"s, false},
      {"empty", ""s, false},
      {"a NUL at even offsets only", "\0a\0b"s, false},
  };
  for (const auto& c : cases) EXPECT_EQ(isUtf16WithoutMark(c.bytes), c.utf16) << c.name;
}

}  // namespace

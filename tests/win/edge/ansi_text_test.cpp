// The conversions to the ANSI code page against the system's own tables:
// no character is ever replaced by a look-alike.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/ansi_text.h"

namespace {

TEST(AnsiTextTest, ACharacterTheCodePageCannotSpellIsNoLookAlike) {
  if (GetACP() != 1252) GTEST_SKIP() << "the table is code page 1252's";
  const struct {
    const wchar_t* wide;
    std::string ansi;
    std::vector<std::size_t> standIns;
  } cases[] = {
      {L"caf\u00e9 \u00e0 la carte?", "caf\xE9 \xE0 la carte?", {}},  // a typed "?" is a "?"
      {L"\u0141\u00f3d\u017a", "?\xF3\x64?", {0, 3}},                 // best fit: L and z
      {L"a\u2215b", "a?b", {1}},                                      // best fit: a real "/"
      {L"a\uff0fb\uff02", "a?b?", {1, 3}},                            // best fit: "/" and a double quote
      {L"\u03a9\u20ac", "?\x80", {0}},                                // best fit: O; the euro sign is 0x80
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ansi));
    EXPECT_EQ(toAnsi(c.wide), c.ansi);
    const AnsiSpelling spelling = spellInAnsi(c.wide);
    EXPECT_EQ(spelling.text, c.ansi);
    EXPECT_EQ(spelling.standIns, c.standIns);
    EXPECT_EQ(toAnsiExactly(c.wide), c.standIns.empty() ? std::optional<std::string>(c.ansi) : std::nullopt);
  }
}

}  // namespace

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
    std::wstring unspelled;
  } cases[] = {
      {L"caf\u00e9 \u00e0 la carte?", "caf\xE9 \xE0 la carte?", L""},  // a typed "?" is a "?"
      {L"\u0141\u00f3d\u017a", "?\xF3\x64?", L"\u0141\u017a"},      // best fit: L and z
      {L"a\u2215b", "a?b", L"\u2215"},                                 // best fit: a real "/"
      {L"a\uff0fb\uff02", "a?b?", L"\uff0f\uff02"},                   // best fit: "/" and a double quote
      {L"\u03a9\u20ac", "?\x80", L"\u03a9"},                          // best fit: O; the euro sign is 0x80
      {L"\u0141a\u0141", "?a?", L"\u0141"},                             // each character once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ansi));
    EXPECT_EQ(toAnsi(c.wide), c.ansi);
    const AnsiSpelling spelling = spellInAnsi(c.wide);
    EXPECT_EQ(spelling.text, c.ansi);
    EXPECT_EQ(spelling.unspelled, c.unspelled);
    EXPECT_EQ(toAnsiExactly(c.wide), c.unspelled.empty() ? std::optional<std::string>(c.ansi) : std::nullopt);
  }
}

}  // namespace

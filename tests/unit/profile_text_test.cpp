#include "settings/profile_text.h"

#include <gtest/gtest.h>

#include "support/profile_texts.h"

namespace {

TEST(QuoteForProfile, QuotesOnlyWhatAReaderWouldChange) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"", ""},
      {"search string", "search string"},
      {"*.bas *.txt", "*.bas *.txt"},
      {"a\"b", "a\"b"},  // quotes inside stay as they are
      {" printf(", "\" printf(\""},
      {"end ", "\"end \""},
      {"\ttab", "\"\ttab\""},
      {"\"quoted\"", "\"\"quoted\"\""},
      {"'single'", "\"'single'\""},
      {"\"", "\"\"\""},
      {"   ", "\"   \""},
      {"'", "\"'\""},
      {"a\"", "\"a\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteForProfile(c.text), c.written) << '"' << c.text << '"';
}

TEST(QuoteForProfile, EveryTextReadsBackUnchanged) {
  for (const char* text : AwkwardProfileTexts)
    EXPECT_EQ(profileReadBack(quoteForProfile(text)), text) << '"' << text << '"';
}

TEST(FirstLineOf, EndsAtTheFirstCarriageReturnOrLineFeed) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"", ""},         {"no break", "no break"}, {"a\r\nLeft=5", "a"}, {"a\nb\rc", "a"},
      {"a\rb\nc", "a"}, {"\r\nafter", ""},        {"end\n", "end"},
  };
  for (const auto& c : cases) EXPECT_EQ(firstLineOf(c.text), c.line) << '"' << c.text << '"';
}

TEST(ProfileReadBack, TrimsBlanksAndOnePairOfMatchingQuotes) {
  EXPECT_EQ(profileReadBack("  400 "), "400");
  EXPECT_EQ(profileReadBack("\"\"a\"\""), "\"a\"");
  EXPECT_EQ(profileReadBack("'a\""), "'a\"");  // not a matching pair
  EXPECT_EQ(profileReadBack("\""), "\"");
}

}  // namespace

/*
 * Checks how JoinedText fills a caller's buffer: what fits is written at once, blanks that do not
 * fit wait for the next writeInto, and ended paragraphs are counted apart from line breaks.
 */
#include "engine/document/joined_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JoinedTextTest, HoldsBackWhatDoesNotFitUntilTheNextBuffer) {
  JoinedText joined;
  unsigned char buffer[4];
  joined.writeInto(buffer, sizeof buffer);
  const unsigned char ab[] = {'a', 'b'};
  EXPECT_EQ(joined.text(ab, 2), 2u);
  // Two of the five blanks fill the buffer, so three are held back.
  joined.spaces(5);
  EXPECT_EQ(joined.written(), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "ab  ");
  EXPECT_EQ(joined.text(ab, 2), 0u) << "no room";
  joined.writeInto(buffer, sizeof buffer);
  // The three held blanks leave one of the four bytes, so only 'a' is taken.
  EXPECT_EQ(joined.text(ab, 2), 1u) << "the blanks held back come first";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "   a");
}

TEST(JoinedTextTest, CountsParagraphsApartFromLineBreaks) {
  JoinedText joined;
  unsigned char buffer[16];
  joined.writeInto(buffer, sizeof buffer);
  joined.endParagraph();
  joined.lineBreak();
  joined.tab();
  joined.endParagraph();
  EXPECT_EQ(joined.paragraphs(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), joined.written()), "\n\n\t\n");
  joined.reset();
  EXPECT_EQ(joined.paragraphs(), 0u);
}

}  // namespace

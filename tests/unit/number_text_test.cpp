/*
 * Pins down how 32-bit settings numbers are written as text and read back. Writing puts a sign
 * column before the digits; reading takes the longest number at the start of the text, in decimal
 * or with an & radix prefix, and gives 0 when there is none. The last test joins both directions.
 */
#include "settings/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumberToText, BlankBeforeNonNegativeMinusBeforeNegative) {
  // The lowest value is the delicate one: its positive counterpart does not fit in 32 bits, so
  // negating it before taking its digits would overflow.
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {400, " 400"},
      {-8, "-8"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberToText(c.value), c.text);
}

TEST(TextToNumber, ReadsTheLeadingNumber) {
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  // Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. Reading stops at the first
  // character that cannot continue the number, so "&B102" is binary 10, which is 2, and "1,000" is
  // 1. Values out of range stop at the nearest limit: "&HFFFFFFFF" gives the maximum, not -1.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"abc", 0},
      {"", 0},
      {"12.5", 12},
      {"13.5", 14},
      {"-2.5", -2},
      {"0.5", 0},
      {"1.5", 2},
      {"1e2", 100},
      {"1D2", 100},
      {"1d-1", 0},
      {"  7", 7},
      {"\t\r\n7", 7},
      {" 400", 400},
      {"-8", -8},
      {"&H190", 400},
      {"&h1f", 31},
      {"&O17", 15},
      {"&Q7", 7},
      {"&17", 15},
      {"&B101", 5},
      {"&H", 0},
      {"&", 0},
      {"&8", 0},
      {"&Hxyz", 0},
      {"&B102", 2},
      {"12px", 12},
      {"+5", 5},
      {"- 5", 0},
      {"1,000", 1},
      {".5", 0},
      {"+.7", 1},
      {"1.2.3", 1},
      {"1e", 1},
      {"1e+", 1},
      {"2E+1", 20},
      {"1e400", Max},
      {"-1e400", Min},
      {"99999999999", Max},
      {"-99999999999", Min},
      {"&HFFFFFFFFFF", Max},
      // Past 64 bits too: the value is not taken modulo 2^64.
      {"&H10000000000000000", Max},
      {"&H1000000000000002A", Max},
      {"&B10000000000000000000000000000000000000000000000000000000000000000", Max},  // 2^64
      {"&O2000000000000000000000", Max},
      {"&HFFFFFFFF", Max},
      {"&HFFFF", 65535},
      {"2147483647", Max},
      {"-2147483648", Min},
      {"1e-400", 0},
      {".", 0},
      {"-", 0},
      {"1 2", 1},
      {"0000000000000000000000000000042", 42},
  };
  for (const auto& c : cases) EXPECT_EQ(textToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToNumber, ReadsBackWhatNumberToTextWrote) {
  // Non-negative numbers are written with a blank in front, so the round trip relies on the reader
  // skipping leading blanks.
  for (std::int32_t v : {0, 1, -1, 400, -8, 32767, -32768, std::numeric_limits<std::int32_t>::max(),
                         std::numeric_limits<std::int32_t>::min()})
    EXPECT_EQ(textToNumber(numberToText(v)), v);
}

}  // namespace

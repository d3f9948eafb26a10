/*
 * Turns 32-bit numbers into text and back. Reading skips leading blanks, then the first character
 * chooses the path: an ampersand leads to the prefixed form, anything else to the decimal one.
 * Both readers stop at the first character that does not fit, ignore what follows, and clamp a
 * value that is too large instead of letting it overflow.
 */
#include "settings/number_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Above every base in use, so a character that is no digit ends the number.
  return 99;
}

// After the ampersand. Prefixed values are never negative: a large one clamps.
std::int32_t readPrefixed(std::string_view rest) {
  if (rest.empty()) return 0;
  int base = 8;
  switch (rest.front()) {
    case 'H':
    case 'h':
      base = 16;
      rest.remove_prefix(1);
      break;
    case 'B':
    case 'b':
      base = 2;
      rest.remove_prefix(1);
      break;
    case 'O':
    case 'o':
    case 'Q':
    case 'q':
      base = 8;
      rest.remove_prefix(1);
      break;
    default:
      // With no base letter, digits straight after the ampersand are octal: &17 reads as 15.
      if (!isDigit(rest.front())) return 0;
  }
  std::uint64_t value = 0;
  for (char c : rest) {
    const int digit = digitValue(c);
    if (digit >= base) break;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so the 64-bit product cannot overflow on a long text. &HFFFFFFFF
    // gives 2147483647, not -1.
    if (value > static_cast<std::uint64_t>(Largest)) return Largest;
  }
  return static_cast<std::int32_t>(value);
}

// Copies the longest prefix that has the decimal form into a text that
// strtod reads the same way, with D exponents spelled as E.
std::int32_t readDecimal(std::string_view text) {
  std::string form;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) form += text[i++];
  bool sawDigit = false;
  bool sawPoint = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      sawDigit = true;
    } else if (text[i] == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
    form += text[i];
  }
  // A lone sign or point is no number, while .5 and 5. both are.
  if (!sawDigit) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t digitsFrom = j;
    while (j < text.size() && isDigit(text[j])) exponent += text[j++];
    // An exponent counts only with digits of its own: 1D3 reads as 1000, but 12E+ as 12.
    if (j > digitsFrom) form += exponent;
  }
  // Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2, and 3.5 gives
  // 4.
  const double value = std::nearbyint(std::strtod(form.c_str(), nullptr));
  // Clamping must come before the cast, which is undefined for a double outside the 32-bit range.
  // 1E999, which strtod turns into infinity, is caught here too.
  if (value >= static_cast<double>(Largest)) return Largest;
  if (value <= static_cast<double>(Smallest)) return Smallest;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string numberToText(std::int32_t value) {
  std::string text = std::to_string(value);
  if (value >= 0) text.insert(text.begin(), ' ');
  return text;
}

std::int32_t textToNumber(std::string_view text) {
  while (!text.empty() && isLeadingBlank(text.front())) text.remove_prefix(1);
  if (text.empty()) return 0;
  if (text.front() == '&') return readPrefixed(text.substr(1));
  return readDecimal(text);
}

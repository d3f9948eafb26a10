/*
 * Writes values so that they survive a private-profile reader, and models what that reader gives
 * back. Each rule is a template over the character type, and the public overloads only choose
 * 8-bit or UTF-16. readBack undoes quoted, but neither looks for line breaks, so a text has to
 * pass through firstLineOf before it is quoted. isUtf16WithoutMark stands apart and judges a
 * file's raw bytes.
 */
#include "settings/profile_text.h"

namespace {

bool beginsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// The readers trim white space and Ctrl-Z.
template <class Char>
bool isTrimmed(Char c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x1A;
}

// Unicode's other blanks, which the wide reader keeps as they are (measured
// under Wine); quoted, a text ending in one survives a reader that trims them
// too, and one that does not.
bool mayBeTrimmed(char c) { return isTrimmed(c); }
bool mayBeTrimmed(char16_t c) {
  return isTrimmed(c) || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

template <class Char>
bool isQuote(Char c) {
  return c == '"' || c == '\'';
}

template <class Char>
std::basic_string<Char> quoted(std::basic_string_view<Char> text) {
  if (text.empty()) return {};
  const Char first = text.front();
  const Char last = text.back();
  // A quote mark at one end is enough. The text "a" with its own marks is written ""a"" and reads
  // back as "a", marks kept.
  if (mayBeTrimmed(first) || mayBeTrimmed(last) || isQuote(first) || isQuote(last)) {
    std::basic_string<Char> written(1, Char('"'));
    written += text;
    written += Char('"');
    return written;
  }
  return std::basic_string<Char>(text);
}

// The result is a view into the caller's text and lives no longer than it; "a\r\nb" gives "a".
template <class Char>
std::basic_string_view<Char> firstLine(std::basic_string_view<Char> text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' || text[i] == '\n') return text.substr(0, i);
  return text;
}

// Blanks go before the quote marks, so those inside the marks stay: a value written as " a " with
// its marks keeps both blanks.
template <class Char>
std::basic_string<Char> readBack(std::basic_string_view<Char> written) {
  while (!written.empty() && isTrimmed(written.front())) written.remove_prefix(1);
  while (!written.empty() && isTrimmed(written.back())) written.remove_suffix(1);
  // The size test keeps a lone quote mark from counting as both ends of a pair.
  if (written.size() >= 2 && isQuote(written.front()) && written.back() == written.front()) {
    written.remove_prefix(1);
    written.remove_suffix(1);
  }
  return std::basic_string<Char>(written);
}

}  // namespace

std::string quoteForProfile(std::string_view text) { return quoted(text); }
std::u16string quoteForProfile(std::u16string_view text) { return quoted(text); }

std::string_view firstLineOf(std::string_view text) { return firstLine(text); }
std::u16string_view firstLineOf(std::u16string_view text) { return firstLine(text); }

std::string profileReadBack(std::string_view written) { return readBack(written); }
std::u16string profileReadBack(std::u16string_view written) { return readBack(written); }

bool isUtf16WithoutMark(std::string_view bytes) {
  if (bytes.empty() || bytes.size() % 2 != 0) return false;
  for (const std::string_view mark :
       {std::string_view("\xFF\xFE"), std::string_view("\xFE\xFF"), std::string_view("\xEF\xBB\xBF")})
    if (beginsWith(bytes, mark)) return false;
  // "[A" is 5B 00 41 00, with a NUL at offset 1. Text without a character below U+0100 has no such
  // byte and gives false.
  for (std::size_t odd = 1; odd < bytes.size(); odd += 2)
    if (bytes[odd] == '\0') return true;
  return false;
}

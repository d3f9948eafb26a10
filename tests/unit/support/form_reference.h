#pragma once
// The plain rule that the forms' finder must agree with: decode the content
// from every start, fold each character, compare with the folded text.
// Written apart from the finder's own decoding.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/match/text_forms.h"
#include "platform/unit_lowering.h"
#include "support/code_pages.h"
#include "support/lower_maps.h"

namespace reference {

// A character of UTF-8 at `p`: its code point and length, or the byte alone
// (as 0x110000 + byte) where no valid shortest sequence begins there.
inline std::pair<std::uint32_t, std::size_t> decodeAt(std::string_view s, std::size_t p) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
  const std::uint32_t lead = byte(p);
  const std::pair<std::uint32_t, std::size_t> raw{0x110000 + lead, 1};
  std::size_t length = lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : lead < 0x80 ? 1 : 0;
  if (length == 1) return {lead, 1};
  if (length == 0 || p + length > s.size()) return raw;
  std::uint32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(p + i) & 0xC0) != 0x80) return raw;
    value = value << 6 | (byte(p + i) & 0x3F);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return raw;
  return {value, length};
}

// Whether a whole UTF-8 character ends right before `p`: one decoded from
// one to four bytes back runs exactly up to it.
inline bool utf8CharacterEndsBefore(std::string_view s, std::size_t p) {
  for (std::size_t back = 1; back <= 4 && back <= p; ++back) {
    const auto [c, length] = decodeAt(s, p - back);
    if (c < 0x110000 && length == back) return true;
  }
  return false;
}

// In a double-byte code page: the ASCII text's bytes on a character start,
// or, its UTF-8 reading, right after a whole UTF-8 character.
inline bool foundAsAsciiTextUnderDoubleByte(std::string_view content, std::string_view needle, const LowerMap& fold,
                                            const CodePageFacts& facts) {
  const std::vector<bool> starts = characterStartsBySteps(content, facts);
  const std::string folded = applyLowerMap(content, fold);
  for (std::size_t at = 0; at + needle.size() <= content.size(); ++at)
    if (folded.substr(at, needle.size()) == needle && (starts[at] || utf8CharacterEndsBefore(content, at))) return true;
  return false;
}

inline std::uint32_t fold(std::uint32_t c, const UnitLowering* lowering) {
  return lowering && c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF) ? (*lowering)[c] : c;
}

// The text's characters: pairs joined, a lone surrogate as the three bytes
// its code would take, each a byte of its own.
inline std::vector<std::uint32_t> charactersOf(std::u16string_view text, const UnitLowering* lowering) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00u));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back(0x110000 + (0xE0 | (u >> 12)));
      out.push_back(0x110000 + (0x80 | ((u >> 6) & 0x3F)));
      out.push_back(0x110000 + (0x80 | (u & 0x3F)));
    } else {
      out.push_back(fold(u, lowering));
    }
  }
  return out;
}

inline bool utf8At(std::string_view s, std::size_t p, const std::vector<std::uint32_t>& wanted,
                   const UnitLowering* lowering) {
  for (const std::uint32_t w : wanted) {
    if (p >= s.size()) return false;
    const auto [c, length] = decodeAt(s, p);
    if (fold(c, lowering) != w) return false;
    p += length;
  }
  return true;
}

inline bool utf16At(std::string_view s, std::size_t p, std::u16string_view text, bool bigEndian,
                    const UnitLowering* lowering) {
  if (p + 2 * text.size() > s.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto lo = static_cast<unsigned char>(s[p + 2 * k + (bigEndian ? 1 : 0)]);
    const auto hi = static_cast<unsigned char>(s[p + 2 * k + (bigEndian ? 0 : 1)]);
    if (fold(static_cast<std::uint32_t>(lo | hi << 8), lowering) != fold(text[k], lowering)) return false;
  }
  return true;
}

// Whether `content` holds the needle in a form: the ANSI bytes (`ansiFold`,
// and in a double-byte code page on a character start, or for an ASCII text
// after a whole UTF-8 character), UTF-8 (for a text beyond ASCII) and
// UTF-16 as the file's mark says.
inline bool holds(std::string_view content, const SearchNeedle& needle, const LowerMap& ansiFold,
                  const CodePageFacts& facts, const UnitLowering* lowering) {
  if (needle.text.empty()) return true;
  bool ascii = true;
  for (const char16_t u : needle.text) ascii = ascii && u < 0x80;
  if (needle.ansi) {
    const bool ansi = facts.kind != CodePageKind::DoubleByte ? containsByPlainRule(content, *needle.ansi, ansiFold)
                      : ascii ? foundAsAsciiTextUnderDoubleByte(content, *needle.ansi, ansiFold, facts)
                              : foundOnCharacterStartBySteps(applyLowerMap(content, ansiFold), *needle.ansi, facts);
    if (ansi) return true;
  }
  const std::vector<std::uint32_t> characters = charactersOf(needle.text, lowering);
  const bool littleMark = content.size() >= 2 && content.substr(0, 2) == "\xFF\xFE";
  const bool bigMark = content.size() >= 2 && content.substr(0, 2) == "\xFE\xFF";
  for (std::size_t p = 0; p < content.size(); ++p) {
    if (!ascii && utf8At(content, p, characters, lowering)) return true;
    if ((littleMark || bigMark) && p % 2 != 0) continue;
    if (utf16At(content, p, needle.text, bigMark, lowering)) return true;
  }
  return false;
}

}  // namespace reference

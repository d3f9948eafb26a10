#pragma once
// The forms in which a file may hold a search text: the code page's bytes
// (the ANSI form), UTF-8, and UTF-16 in either byte order. The ANSI form
// compares byte by byte through the code page's folding; the others compare
// one character at a time through the system's one-unit lower-case mapping.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unit_lowering.h"

// The text looked for: as typed, and its bytes in the code page (lowered
// unless the search is case-sensitive) where the code page spells it all.
struct SearchNeedle {
  std::u16string text;
  std::optional<std::string> ansi;
  bool caseSensitive = false;
};

// UTF-8 read one character at a time: a valid sequence is its code point;
// every other byte (a stray continuation byte, a cut, overlong or too large
// sequence, an encoded surrogate) stands for itself, and is no character.
inline constexpr std::uint32_t RawByteToken = 0x110000;
struct Utf8Token {
  std::uint32_t value = 0;  // a code point, or RawByteToken + the byte
  std::size_t length = 0;
};
// `size` > 0.
Utf8Token utf8TokenAt(const unsigned char* bytes, std::size_t size);

// A character after the one-unit lowering (none: exact). Characters beyond
// 16 bits, surrogates and raw bytes compare exactly.
inline std::uint32_t foldCharacter(std::uint32_t character, const UnitLowering* lowering) {
  if (!lowering || character > 0xFFFF || isSurrogate(character)) return character;
  return (*lowering)[character];
}

// The text in UTF-8; a lone surrogate gets the three bytes its code would
// have, which no reader takes for a character.
std::string utf8Of(std::u16string_view text);
std::string utf8OfCharacter(std::uint32_t character);

bool isAscii(std::u16string_view text);

// Each form of a text as the characters it compares, already folded.
struct TextForms {
  std::optional<std::string> ansi;  // bytes; none when the code page cannot spell the text
  // UTF-8 characters (Utf8Token values); empty for a text of ASCII
  // characters only, whose UTF-8 form is its ANSI form.
  std::vector<std::uint32_t> utf8;
  std::u16string utf16;  // units
  bool empty() const { return (!ansi || ansi->empty()) && utf8.empty() && utf16.empty(); }
};
TextForms textForms(const SearchNeedle& needle, const UnitLowering* lowering);

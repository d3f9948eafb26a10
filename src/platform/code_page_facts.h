#pragma once
// What the program must know of the system's 8-bit code page: how its single
// bytes lower-case, and which bytes begin a character of more than one byte.
// Plain values, so that every code page's rules can be tested anywhere.
#include <array>
#include <cstddef>
#include <string_view>

using LowerMap = std::array<unsigned char, 256>;

LowerMap identityLowerMap();
// A to Z lowered, every other byte as it is: how every code page lowers
// ASCII, and all the folding UTF-8 text's single bytes take.
LowerMap asciiLowerMap();

enum class CodePageKind { SingleByte, DoubleByte, Utf8 };

struct CodePageFacts {
  CodePageKind kind = CodePageKind::SingleByte;
  LowerMap lower = identityLowerMap();  // exact for single-byte code pages only
  std::array<bool, 256> leadByte{};     // double-byte code pages: starts a two-byte character
};

// How many of the first `count` bytes form whole characters: a character cut
// by the end of the bytes is left for the bytes that follow.
std::size_t wholeCharacterPrefix(const unsigned char* bytes, std::size_t count, const CodePageFacts& facts);

// Stepping through 8-bit text by characters. In a double-byte code page a
// lead byte and the byte after it are one character, and that second byte may
// be any value from 0x40 up: a backslash, a letter, a bracket. Such a byte is
// part of its character and never a byte of its own. No double-byte ANSI code
// page (932, 936, 949, 950) has second bytes below 0x40, so a lead byte before
// one (a broken character) stands alone, and a quote, a percent sign, a colon
// or a slash always counts.
// In single-byte code pages and in UTF-8 (where an ASCII byte is never part
// of a longer sequence) every byte below 0x80 is a character of its own.

// Whether `text[offset]` begins a character. The end of the text
// (`offset == text.size()`) ends every character, a cut one included.
bool isCharacterStart(std::string_view text, std::size_t offset, const CodePageFacts& facts);

// The same, when `bytes[knownStart]` (knownStart <= offset) is known to begin
// a character: looks back from `offset` over lead-byte values only, and never
// past `knownStart`. `bytes[offset]` must be readable.
bool isCharacterStartAfter(const unsigned char* bytes, std::size_t knownStart, std::size_t offset,
                           const CodePageFacts& facts);

// The first `byte` at or after `from` that is a character of its own, or npos.
// `from` must begin a character.
std::size_t findByte(std::string_view text, char byte, const CodePageFacts& facts, std::size_t from = 0);

// The last `byte` that is a character of its own, or npos.
std::size_t findLastByte(std::string_view text, char byte, const CodePageFacts& facts);

// Whether the text's last character is `byte`.
bool endsWithByte(std::string_view text, char byte, const CodePageFacts& facts);

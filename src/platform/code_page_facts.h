#pragma once
// What the program must know of the system's 8-bit code page: how its single
// bytes lower-case, and which bytes begin a character of more than one byte.
// Plain values, so that every code page's rules can be tested anywhere.
#include <array>
#include <cstddef>

using LowerMap = std::array<unsigned char, 256>;

LowerMap identityLowerMap();

enum class CodePageKind { SingleByte, DoubleByte, Utf8 };

struct CodePageFacts {
  CodePageKind kind = CodePageKind::SingleByte;
  LowerMap lower = identityLowerMap();  // exact for single-byte code pages only
  std::array<bool, 256> leadByte{};     // double-byte code pages: starts a two-byte character
};

// How many of the first `count` bytes form whole characters: a character cut
// by the end of the bytes is left for the bytes that follow.
std::size_t wholeCharacterPrefix(const unsigned char* bytes, std::size_t count, const CodePageFacts& facts);

#pragma once
// Lowering in a multi-byte code page without ever changing the length: a
// case-insensitive search compares lowered bytes, and text that grows,
// shrinks or is cut short loses what follows. Each valid character becomes
// its lowered form when that has as many bytes; every other byte stays as
// it is: bytes that are no valid character (a stray or broken UTF-8
// sequence, a lead byte without its second byte), a sequence cut by the end,
// and characters whose lowered form is longer or shorter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/code_page_facts.h"

// The longest character of any ANSI code page, in bytes (UTF-8).
inline constexpr std::size_t LongestCharacter = 4;

// Lowers one character of `length` bytes (1 to LongestCharacter) and writes
// its lowered form to `lowered`, which has room for LongestCharacter bytes;
// returns that form's length, or 0 when the code page holds no such
// character or its lowered form cannot be spelled in that room.
using LowerCharacterFn = std::size_t (*)(const unsigned char* character, std::size_t length, unsigned char* lowered);

// Bytes of the valid character that begins `bytes` (`count` > 0 of them):
// 0 for a byte that begins none, or whose character the end cuts.
std::size_t validCharacterLength(const unsigned char* bytes, std::size_t count, const CodePageFacts& facts);

// Lowers text of a multi-byte code page (`facts`) in place, keeping its
// length: bytes below 0x80 through `facts.lower`, every other character
// through `lowerCharacter`. What a character lowers to is asked once and
// kept, so that long text costs a table look-up per character.
class CodePageLowering {
 public:
  CodePageLowering(const CodePageFacts& facts, LowerCharacterFn lowerCharacter);

  void lower(unsigned char* bytes, std::size_t count);

 private:
  // Lowers the character in place when its lowered form has its length.
  void lowerCharacter(unsigned char* character, std::size_t length);
  std::uint32_t* cachedEntry(const unsigned char* character, std::size_t length);

  CodePageFacts facts_;
  LowerCharacterFn lowerCharacter_;
  // Per character of one, two and three bytes: 0 not asked yet, otherwise
  // Known with the lowered bytes (the character's own when it stays).
  std::array<std::uint32_t, 256> single_{};
  std::vector<std::uint32_t> double_;
  std::vector<std::uint32_t> triple_;
};

#pragma once
// A text of ASCII characters has no UTF-8 form of its own: its code-page
// bytes are its UTF-8 bytes. In a double-byte code page those bytes count
// where they begin a character, but in a UTF-8 file (source code with
// Japanese or Chinese comments) the last byte of a character before them
// often reads as a lead byte that takes the first letter for its second
// byte. In UTF-8 that letter still begins a character: the bytes before it
// end a whole, valid UTF-8 character. In a file of the code page itself, a
// second byte equal to the letter rarely has such bytes before it.
#include <cstddef>
#include <string_view>

#include "platform/code_page_facts.h"

// The most bytes before a match that its UTF-8 reading looks at.
inline constexpr std::size_t Utf8LookBehind = 4;

// Whether a text's code-page bytes (`ansi`) are read as UTF-8 too where the
// code page's own rule refuses them: in a double-byte code page, a text of
// ASCII bytes only.
bool isAlsoReadAsUtf8(std::string_view ansi, const CodePageFacts& facts);

// Whether the bytes from `from` up to `end` end with a whole, valid UTF-8
// character: the byte before `end` is ASCII, or it ends a valid sequence of
// two to four bytes that begins at `from` or after.
bool endsWithUtf8Character(const unsigned char* bytes, std::size_t from, std::size_t end);

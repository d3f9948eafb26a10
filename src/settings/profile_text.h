#pragma once
// Private-profile readers drop blanks around a value and one pair of
// enclosing quote marks. A text that such a reader would change is written
// inside a pair of double quotes, which the reader then takes off again.
// The rules hold alike for 8-bit text and for UTF-16 text (a settings file in
// UTF-16, read and written through the wide profile functions).
#include <string>
#include <string_view>

std::string quoteForProfile(std::string_view text);
std::u16string quoteForProfile(std::u16string_view text);

// A text up to its first CR or LF: a line break written into the file would
// start a line of its own, which could add or override keys.
std::string_view firstLineOf(std::string_view text);
std::u16string_view firstLineOf(std::u16string_view text);

// What a private-profile reader makes of a written value.
std::string profileReadBack(std::string_view written);
std::u16string profileReadBack(std::u16string_view written);

// Whether `bytes` are UTF-16 (little-endian) text without its byte-order
// mark, as some editors save a hand-edited file: an even number of bytes,
// no mark of any form, and a NUL byte at an odd offset, the high byte of an
// ASCII character. An 8-bit settings file holds no NUL byte.
bool isUtf16WithoutMark(std::string_view bytes);

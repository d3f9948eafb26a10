#pragma once
// A settings file in UTF-16. The wide profile writer writes UTF-16 (little-
// endian) into a file that begins with its byte-order mark, FF FE, and 8-bit
// text, with best fit, into any other, a missing one included.
#include <string>

// Makes the file at `path` a UTF-16 one in place, keeping its text and its
// attributes; a missing file is made holding the mark alone. False when the
// file cannot be read or written.
bool holdAsUtf16(const std::wstring& path);

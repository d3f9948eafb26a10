#pragma once
// Which form a settings file's bytes take, told from the bytes alone.
#include <string_view>

// Whether `bytes` are UTF-16 (little-endian) text without its byte-order
// mark, as some editors save a hand-edited file: an even number of bytes,
// no mark of any form, and a NUL byte at an odd offset, the high byte of an
// ASCII character. An 8-bit settings file holds no NUL byte.
bool isUtf16WithoutMark(std::string_view bytes);

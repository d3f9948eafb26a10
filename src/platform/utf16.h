#pragma once
// Names from the file system are UTF-16 throughout. The text rules hold them
// as char16_t, which is 16 bits everywhere; the system's calls take wchar_t,
// which is 16 bits on Windows.
#include <string>
#include <string_view>

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide text is UTF-16");
#endif

inline std::wstring toSystemWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string toUtf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

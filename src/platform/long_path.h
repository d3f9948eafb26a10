#pragma once
// Absolute paths of MAX_PATH characters and more open only in their
// extended-length form ("\\?\C:\..." or "\\?\UNC\server\share\...").
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t ShortPathLimit = 260;

// Given a full path, returns its extended-length form; paths already in that
// form, and device paths ("\\.\"), are returned unchanged.
std::wstring withExtendedLengthPrefix(std::wstring_view fullPath);

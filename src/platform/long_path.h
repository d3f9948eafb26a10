#pragma once
// Absolute paths of MAX_PATH characters and more open only in their
// extended-length form ("\\?\C:\..." or "\\?\UNC\server\share\...").
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t ShortPathLimit = 260;

// Whether resolving `path` cannot make it longer: a drive path from its root
// ("C:\...") or a network or device path ("\\..."). A relative or
// root-relative path takes the length of the current folder on.
bool isFullyQualified(std::wstring_view path);

// Given a full path, returns its extended-length form; paths already in that
// form, and device paths ("\\.\"), are returned unchanged.
std::wstring withExtendedLengthPrefix(std::wstring_view fullPath);

// The plain form of an extended-length path ("C:\..." or "\\server\..."); any
// other path is returned unchanged.
std::wstring withoutExtendedLengthPrefix(std::wstring_view path);

// Whether a full path means exactly what it spells once the extended-length
// prefix has switched off every rewriting of it: it has no "." or ".."
// component, no empty one and no forward slash. Other full paths must be
// resolved first.
bool needsNoRewriting(std::wstring_view fullPath);

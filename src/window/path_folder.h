#pragma once
// The folder part of a path.
#include <string>

// Everything before the last backslash; a drive's root keeps its backslash
// ("C:\"), and a path without a backslash has no folder (empty).
std::wstring folderOfPath(const std::wstring& path);

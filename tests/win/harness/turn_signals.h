#pragma once
// What two drivers under two Wine servers tell each other: neither can see
// the other's windows, so each says what its copy does through files in the
// folder that both share. The long search runs first, under the second
// server; the short one runs here, from the same program folder, meanwhile.
#include <windows.h>

#include <string>

inline constexpr wchar_t LongSearchRunning[] = L"long-search-running";  // its listing runs: it holds the lock
inline constexpr wchar_t ShortSearchStarted[] = L"short-search-started";
inline constexpr wchar_t ShortSearchEnded[] = L"short-search-ended";
// "error: WHY", or "began-during=0|1", "ended-during=0|1" (whether the
// short search began and ended while the long one ran) and its rows.
inline constexpr wchar_t LongSearchReport[] = L"long-search-report.txt";

// Writes the file whole under a name of its own, then gives it its name, so
// that the other side never reads a part of it.
void publishFile(const std::wstring& path, const std::string& bytes);
// Waits up to `timeout` until one of the two files is there; the one that
// is, or nothing at the time-out.
std::wstring waitForEither(const std::wstring& first, const std::wstring& second, DWORD timeout);
inline bool waitForFile(const std::wstring& path, DWORD timeout) { return !waitForEither(path, path, timeout).empty(); }

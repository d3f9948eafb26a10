#include "window/shell_path.h"

#include <windows.h>

#include "platform/file_path.h"
#include "platform/long_path.h"

namespace {

// The short (8.3) form of a path, or nothing where the file system has none.
std::optional<std::wstring> shortPathOf(const std::wstring& path) {
  const std::wstring exact = exactFileSystemPath(path);
  const DWORD needed = GetShortPathNameW(exact.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring shortPath(needed, L'\0');
  const DWORD length = GetShortPathNameW(exact.c_str(), shortPath.data(), needed);
  if (length == 0 || length >= needed) return std::nullopt;
  shortPath.resize(length);
  return withoutExtendedLengthPrefix(shortPath);
}

}  // namespace

std::optional<std::wstring> pathTheShellTakes(const std::wstring& path) {
  if (path.size() < ShortPathLimit) return path;
  const std::size_t separator = path.rfind(L'\\');
  if (separator != std::wstring::npos) {
    if (const auto folder = shortPathOf(path.substr(0, separator))) {
      const std::wstring shorter = *folder + path.substr(separator);
      if (shorter.size() < ShortPathLimit) return shorter;
    }
  }
  const auto whole = shortPathOf(path);
  if (whole && whole->size() < ShortPathLimit) return whole;
  return std::nullopt;
}

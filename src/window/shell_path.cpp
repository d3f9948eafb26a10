/*
 * Tries progressively shorter spellings and measures each result again, since a short form may
 * itself reach ShortPathLimit.
 */
#include "window/shell_path.h"

#include <windows.h>

#include "platform/file_path.h"
#include "platform/long_path.h"

std::optional<std::wstring> pathTheShellTakes(const std::wstring& path) {
  if (path.size() < ShortPathLimit) return path;
  const std::size_t separator = path.rfind(L'\\');
  if (separator != std::wstring::npos) {
    if (const auto folder = shortPathOf(path.substr(0, separator))) {
      // substr(separator) brings the backslash along, so folder and name join without adding one.
      const std::wstring shorter = *folder + path.substr(separator);
      if (shorter.size() < ShortPathLimit) return shorter;
    }
  }
  const auto whole = shortPathOf(path);
  if (whole && whole->size() < ShortPathLimit) return whole;
  return std::nullopt;
}

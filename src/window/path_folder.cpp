/*
 * Splits a path by its text alone, without asking the file system.
 */
#include "window/path_folder.h"

std::wstring folderOfPath(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return {};
  // A bare "C:" would mean the drive's current folder, not its root.
  if (slash == 0 || path[slash - 1] == L':') return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

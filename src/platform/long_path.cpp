/*
 * Converts paths to and from the extended-length form by their leading characters alone, and tells
 * whether a path can take the prefix as it is spelled. Nothing here asks the file system. The last
 * check refuses a path by its form first, then walks the components after its root.
 */
#include "platform/long_path.h"

#include <algorithm>

std::wstring withExtendedLengthPrefix(std::wstring_view fullPath) {
  if (fullPath.starts_with(L"\\\\?\\") || fullPath.starts_with(L"\\\\.\\")) return std::wstring(fullPath);
  if (fullPath.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(fullPath.substr(2));
  return L"\\\\?\\" + std::wstring(fullPath);
}

std::wstring withoutExtendedLengthPrefix(std::wstring_view path) {
  // Tested before the shorter prefix, which this one also begins with; otherwise
  // \\?\UNC\server\share would come out as UNC\server\share.
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + std::wstring(path.substr(8));
  if (path.starts_with(L"\\\\?\\")) return std::wstring(path.substr(4));
  return std::wstring(path);
}

bool isFullyQualified(std::wstring_view path) {
  if (path.starts_with(L"\\\\")) return true;
  return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

namespace {

// Where the components begin: after "C:\" or after "\\server\share\".
std::size_t componentsStart(std::wstring_view path) {
  if (!path.starts_with(L"\\\\")) return 3;
  std::size_t slash = path.find(L'\\', 2);                                    // ends the server
  if (slash != std::wstring_view::npos) slash = path.find(L'\\', slash + 1);  // ends the share
  // A share with no backslash after it has no components, so the whole path counts as its root.
  return slash == std::wstring_view::npos ? path.size() : slash + 1;
}

}  // namespace

bool needsNoRewriting(std::wstring_view fullPath) {
  if (!isFullyQualified(fullPath) || fullPath.find(L'/') != std::wstring_view::npos) return false;
  if (fullPath.starts_with(L"\\\\?\\") || fullPath.starts_with(L"\\\\.\\")) return false;
  std::wstring_view rest = fullPath.substr(std::min(componentsStart(fullPath), fullPath.size()));
  while (!rest.empty()) {
    const std::size_t end = rest.find(L'\\');
    const std::wstring_view component = rest.substr(0, end);
    if (component.empty() || component == L"." || component == L"..") return false;
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return true;
}

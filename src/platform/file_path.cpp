#include "platform/file_path.h"

#include <windows.h>

#include <optional>

#include "platform/ansi_text.h"
#include "platform/long_path.h"

namespace {

// A folder from a function that fills a buffer and answers the length it
// needs, with a trailing backslash; empty when there is none.
template <typename Fill>
std::wstring folderFrom(Fill fill) {
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length = fill(static_cast<DWORD>(folder.size()), folder.data());
  if (length >= folder.size()) {
    folder.resize(length);
    length = fill(static_cast<DWORD>(folder.size()), folder.data());
  }
  if (length == 0 || length >= folder.size()) return {};
  folder.resize(length);
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

}  // namespace

std::optional<std::wstring> resolvedPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::nullopt;
  std::wstring full(needed, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) return std::nullopt;
  full.resize(written);
  return full;
}

std::wstring fileSystemPath(std::string_view ansiPath) { return fileSystemPath(toWide(ansiPath)); }

std::wstring fileSystemPath(std::wstring path) {
  // Every candidate of a scan comes through here: a short path that resolving
  // cannot lengthen is used as it is, unresolved.
  if (path.size() < ShortPathLimit && isFullyQualified(path)) return path;
  // Decided on the resolved path: a relative or root-relative one under a
  // deep current folder is longer than it looks.
  const std::optional<std::wstring> full = resolvedPath(path);
  if (!full || full->size() < ShortPathLimit) return path;
  return withExtendedLengthPrefix(*full);
}

std::wstring exactFileSystemPath(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
  if (needsNoRewriting(path)) return withExtendedLengthPrefix(path);
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return path;
  const std::optional<std::wstring> folder = resolvedPath(path.substr(0, separator + 1));
  if (!folder) return path;
  std::wstring full = *folder;
  if (full.empty() || full.back() != L'\\') full += L'\\';
  full.append(path, separator + 1);
  return withExtendedLengthPrefix(full);
}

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

std::wstring localAppDataFolder() {
  return folderFrom([](DWORD size, wchar_t* buffer) { return GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, size); });
}

std::wstring ownLocalAppDataFolder() {
  const std::wstring local = localAppDataFolder();
  if (local.empty()) return {};
  const std::wstring own = local + L"Kestrune\\";
  CreateDirectoryW(fileSystemPath(own).c_str(), nullptr);
  return own;
}

std::wstring temporaryFolder() {
  return folderFrom([](DWORD size, wchar_t* buffer) { return GetTempPathW(size, buffer); });
}

std::wstring executableFolder() {
  // GetModuleFileNameW truncates silently, so grow until the name fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  path.resize(path.rfind(L'\\') + 1);
  return path;
}

std::wstring windowsFolder() {
  return folderFrom([](DWORD size, wchar_t* buffer) { return GetWindowsDirectoryW(buffer, size); });
}

std::wstring systemCommandInterpreter() {
  const std::wstring folder = folderFrom([](DWORD size, wchar_t* buffer) { return GetSystemDirectoryW(buffer, size); });
  // Without the system folder there is no interpreter: "\cmd.exe" alone
  // would run whatever lies at the root of the current drive.
  return folder.empty() ? folder : folder + L"cmd.exe";
}

bool anythingAt(const std::wstring& path) {
  return GetFileAttributesW(fileSystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool folderAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(fileSystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::uint64_t> fileSizeAt(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

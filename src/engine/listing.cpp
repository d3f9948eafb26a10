#include "engine/listing.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/listing_rules.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/file_virtualization.h"
#include "platform/unique_handle.h"

namespace {

// The size of the file at `path`, or nothing when no file is there: none at
// all, a folder, or one being deleted that can no longer be opened.
std::optional<std::uint64_t> fileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(fileSystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program's own environment, which every listing command inherits.
bool isEnvironmentVariable(std::string_view name) {
  const std::wstring wide = toWide(name);
  wchar_t probe[1];
  SetLastError(ERROR_SUCCESS);
  if (GetEnvironmentVariableW(wide.c_str(), probe, 1) != 0) return true;
  return GetLastError() != ERROR_ENVVAR_NOT_FOUND;  // set, to the empty text
}

// The folder whose entries DIR names in a bare listing of folder\pattern.
std::string bareListedFolder(const std::string& folder, const std::string& pattern, const CodePageFacts& facts) {
  return listedFolder(folder, pattern, mayNameFolder(pattern) && isFolder(folder + '\\' + pattern), facts);
}

std::wstring fullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  full.resize(written);
  return full;
}

// The folder's path as the file system knows it, through links, substituted
// drives and short names; its full path when it cannot be opened.
std::wstring finalFolderPath(const std::wstring& folder) {
  const UniqueHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetFinalPathNameByHandleW(handle.get(), path.data(), static_cast<DWORD>(path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      if (length == 0) break;
      if (length < path.size()) {
        path.resize(length);
        return path;
      }
      path.resize(length);
    }
  }
  return folder;
}

constexpr wchar_t ListFileName[] = L"kestrune_dir.txt";

// Opens the file the commands' ">>" will write, creating it when it is
// missing; one that is there is not cut, so that a stale file which could
// not be removed still ends where this search's lines will begin.
bool listFileCanBeWritten(const std::string& listFile) {
  const UniqueHandle file(CreateFileW(fileSystemPath(listFile).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid();
}

// The list file at `path`, held for this search and a stale one removed.
ListFilePlace placeAt(const std::string& path) {
  // Copies whose searches share this list file take turns: the mutex is held
  // before the old file goes, and to the end of the scan.
  HeldMutex inUse(listFileMutexName(path));
  const std::uint64_t freshLinesFrom = removeStaleListFile(path);
  return ListFilePlace{path, freshLinesFrom, std::move(inUse)};
}

// The list file in `folder`, a stale one removed, if the commands can write
// it there. A path that the code page cannot spell is passed over: its
// stand-ins would name another file, or none.
std::optional<ListFilePlace> writablePlaceIn(const std::wstring& folder) {
  if (folder.empty()) return std::nullopt;
  const std::optional<std::string> path = toAnsiExactly(folder + ListFileName);
  if (!path) return std::nullopt;
  ListFilePlace place = placeAt(*path);
  if (!listFileCanBeWritten(place.path)) return std::nullopt;
  return place;
}

// "%LOCALAPPDATA%\Kestrune\", made when it is first needed.
std::wstring ownLocalAppDataFolder() {
  const std::wstring local = localAppDataFolder();
  if (local.empty()) return {};
  const std::wstring own = local + L"Kestrune\\";
  CreateDirectoryW(own.c_str(), nullptr);
  return own;
}

}  // namespace

std::string listFilePath() { return toAnsi(executableFolder() + ListFileName); }

ListFilePlace prepareListFile() {
  // The test of the folder must not pass where only the program's writes
  // would be redirected.
  const FileVirtualizationOff asTheInterpreterSeesIt;
  if (auto place = writablePlaceIn(executableFolder())) return std::move(*place);
  if (auto place = writablePlaceIn(ownLocalAppDataFolder())) return std::move(*place);
  if (auto place = writablePlaceIn(temporaryFolder())) return std::move(*place);
  // Nowhere to write: the commands add nothing, and the scan reads what the
  // executable folder's list file holds of its own.
  return placeAt(listFilePath());
}

std::uint64_t removeStaleListFile(const std::string& listFile) {
  const std::wstring path = fileSystemPath(listFile);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  constexpr DWORD Protecting = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (data.dwFileAttributes & Protecting) SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~Protecting);
  DeleteFileW(path.c_str());
  // Its result is not the last word: Wine reports a file that the file
  // system refuses to remove (an immutable one) as deleted, and Windows one
  // that another program holds open with delete sharing, which stays until
  // that program lets go. Whatever is still there is not this search's.
  return fileSize(path).value_or(0);
}

void runHiddenAndWait(const std::string& command) {
  const std::wstring interpreter = systemCommandInterpreter();
  if (interpreter.empty()) return;
  std::wstring commandLine = toWide(command);  // CreateProcessW may write into it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // No "insert a disk" or "cannot open" boxes, for us or for the interpreter.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const BOOL started = CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process);
  SetErrorMode(previousMode);
  if (!started) return;
  const UniqueHandle processHandle(process.hProcess);
  const UniqueHandle threadHandle(process.hThread);
  WaitForSingleObject(processHandle.get(), INFINITE);
  // Read as every child's is; the search goes by the lines DIR wrote, which
  // say more than whether it found anything.
  DWORD exitCode = 0;
  GetExitCodeProcess(processHandle.get(), &exitCode);
}

Listing runListingCommands(const SearchRequest& request, const std::string& listFile, const CodePageFacts& facts,
                           std::uint64_t freshLinesFrom) {
  Listing listing;
  listing.start = freshLinesFrom;
  // Never an interpreter lying at the root of the current drive.
  if (systemCommandInterpreter().empty()) return listing;
  const std::wstring listPath = fileSystemPath(listFile);
  std::uint64_t end = freshLinesFrom;
  const std::vector<std::string> patterns = splitPatterns(request.filePatterns);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (!patternSpelled(request, i)) continue;
    const std::string& pattern = patterns[i];
    const auto command = buildListingCommand(request, pattern, listFile, facts, isEnvironmentVariable);
    if (!command) continue;
    ListedPart part;
    part.listedFolder =
        request.listingSwitches == BareSwitches ? bareListedFolder(request.folder, pattern, facts) : request.folder;
    runHiddenAndWait(*command);
    // The file's size after each command tells which lines came from which
    // pattern, and so from which folder its bare names come.
    end = std::max(end, fileSize(listPath).value_or(end));
    part.end = end;
    listing.parts.push_back(std::move(part));
  }
  return listing;
}

std::wstring listFileMutexName(const std::string& listFile) {
  const std::wstring path = fullPath(fileSystemPath(listFile));
  const std::size_t slash = path.rfind(L'\\');
  std::wstring canonical = path;
  if (slash != std::wstring::npos) {
    canonical = finalFolderPath(path.substr(0, slash + 1));
    if (canonical.empty() || canonical.back() != L'\\') canonical += L'\\';
    canonical += path.substr(slash + 1);
  }
  // File names are compared without regard to case, and so are these.
  CharUpperBuffW(canonical.data(), static_cast<DWORD>(canonical.size()));
  // A mutex name holds no backslash and has a length limit; a hash has
  // neither trouble.
  std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
  for (const wchar_t c : canonical) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  std::wstring name = L"Local\\Kestrune-list-";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
  return name;
}

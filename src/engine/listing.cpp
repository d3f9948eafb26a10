#include "engine/listing.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "engine/listing_rules.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/file_virtualization.h"
#include "platform/unique_handle.h"

namespace {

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

// The list file in `folder`, a stale one removed, if the commands can write
// it there. A path that the code page cannot spell is passed over: its
// stand-ins would name another file, or none.
std::optional<ListFilePlace> writablePlaceIn(const std::wstring& folder) {
  if (folder.empty()) return std::nullopt;
  const std::optional<std::string> path = toAnsiExactly(folder + ListFileName);
  if (!path) return std::nullopt;
  ListFilePlace place{*path, removeStaleListFile(*path)};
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
  if (auto place = writablePlaceIn(executableFolder())) return *place;
  if (auto place = writablePlaceIn(ownLocalAppDataFolder())) return *place;
  if (auto place = writablePlaceIn(temporaryFolder())) return *place;
  // Nowhere to write: the commands add nothing, and the scan reads what the
  // executable folder's list file holds of its own.
  const std::string path = listFilePath();
  return {path, removeStaleListFile(path)};
}

std::uint64_t removeStaleListFile(const std::string& listFile) {
  const std::wstring path = fileSystemPath(listFile);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  constexpr DWORD Protecting = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (data.dwFileAttributes & Protecting) SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~Protecting);
  if (DeleteFileW(path.c_str())) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void runHiddenAndWait(const std::string& command) {
  const std::wstring interpreter = systemCommandInterpreter();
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
}

void runListingCommands(const SearchRequest& request, const std::string& listFile) {
  const std::vector<std::string> patterns = splitPatterns(request.filePatterns);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (!patternSpelled(request, i)) continue;
    if (const auto command = buildListingCommand(request, patterns[i], listFile)) runHiddenAndWait(*command);
  }
}

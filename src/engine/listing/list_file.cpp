#include "engine/listing/list_file.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/listing/listing_rules.h"
#include "platform/environment_variable.h"
#include "platform/file_path.h"
#include "platform/file_virtualization.h"
#include "platform/long_path.h"
#include "platform/unique_handle.h"
#include "platform/utf16.h"

namespace {

constexpr wchar_t LockFileName[] = L"kestrune_dir.lock";

std::wstring listFileIn(const std::wstring& folder) { return folder + toSystemWide(ListFileName); }

// Opens the file as the commands' ">>" will, creating it when it is missing;
// one that is there is not cut, so that a stale file which could not be
// removed still ends where this search's lines will begin. The
// interpreter's redirection shares reading only: where another program
// holds the file open for writing (a log viewer, a sync client), or it is
// still there waiting to be deleted, the interpreter writes nothing into
// it, and still ends as if it had.
bool listFileCanBeWritten(const std::wstring& listFile) {
  const UniqueHandle file(CreateFileW(fileSystemPath(listFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid();
}

// The list file at `path`, held for this search and a stale one removed;
// nothing when `stop` ended the waiting for another copy's hold.
std::optional<ListFilePlace> placeAt(const std::wstring& path, const HeldFileLock::StopFn& stop) {
  // Copies whose searches share this list file take turns, on this machine
  // or on another that shares the folder: the lock is held before the old
  // file goes, and to the end of the scan.
  const std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
  HeldFileLock inUse(folder + LockFileName, stop);
  if (inUse.stopped()) return std::nullopt;
  const std::uint64_t freshLinesFrom = removeStaleListFile(path);
  return ListFilePlace{.path = path, .freshLinesFrom = freshLinesFrom, .inUse = std::move(inUse)};
}

// Whether the commands could name the list file at `path`: the command line
// is UTF-16, so any name will do; but the interpreter's ">>" takes only a
// plain path, which opens nothing at MAX_PATH characters and more, and the
// interpreter would put a variable's value in place of a %NAME% in it (no
// command is built then).
bool commandsCanName(const std::wstring& path) {
  const std::optional<std::wstring> full = resolvedPath(path);
  return full && full->size() < ShortPathLimit && !expandsVariable(toUtf16(path), isEnvironmentVariable);
}

// The list file in `folder`, a stale one removed, if the commands can write
// it there.
std::optional<ListFilePlace> writablePlaceIn(const std::wstring& folder, const HeldFileLock::StopFn& stop,
                                             bool& stopped) {
  if (folder.empty()) return std::nullopt;
  const std::wstring path = listFileIn(folder);
  if (!commandsCanName(path)) return std::nullopt;
  std::optional<ListFilePlace> place = placeAt(path, stop);
  stopped = !place;
  if (!place || !listFileCanBeWritten(place->path)) return std::nullopt;
  return place;
}

}  // namespace

std::wstring listFilePath() { return listFileIn(executableFolder()); }

std::optional<ListFilePlace> prepareListFile(const HeldFileLock::StopFn& stop,
                                             std::vector<std::wstring>* refusedPlaces) {
  // The test of the folder must not pass where only the program's writes
  // would be redirected.
  const FileVirtualizationOff asTheInterpreterSeesIt;
  bool stopped = false;
  std::vector<std::wstring> refused;
  // Each folder is asked for only when the one before refused: the per-user
  // one is made when it is first needed.
  for (auto folder : {executableFolder, ownLocalAppDataFolder, temporaryFolder}) {
    const std::wstring place = folder();
    if (auto found = writablePlaceIn(place, stop, stopped)) return found;
    if (stopped) return std::nullopt;
    if (!place.empty()) refused.push_back(listFileIn(place));
  }
  // Nowhere to write: a search now would show nothing, and say nothing.
  if (refusedPlaces) *refusedPlaces = std::move(refused);
  return std::nullopt;
}

std::uint64_t removeStaleListFile(const std::wstring& listFile) {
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
  return fileSizeAt(path).value_or(0);
}

#include "engine/listing.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "engine/listing_rules.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/unique_handle.h"

namespace {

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

}  // namespace

void runHiddenAndWait(const std::string& command) {
  const std::wstring interpreter = systemCommandInterpreter();
  if (interpreter.empty()) return;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // No "insert a disk" or "cannot open" boxes, for us or for the interpreter.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Detached, the interpreter has no console, so none is made for it: a
  // console host (Wine's conhost) would pass every line of the redirected
  // listing through itself, which about doubles the listing's time. If it
  // cannot be started detached, it is started as a console program.
  const DWORD attempts[] = {NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, NORMAL_PRIORITY_CLASS};
  BOOL started = FALSE;
  for (const DWORD flags : attempts) {
    std::wstring commandLine = toWide(command);  // CreateProcessW may write into it
    started = CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                             &startup, &process);
    if (started) break;
  }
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
    end = std::max(end, fileSizeAt(listPath).value_or(end));
    part.end = end;
    listing.parts.push_back(std::move(part));
  }
  return listing;
}

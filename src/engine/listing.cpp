#include "engine/listing.h"

#include <windows.h>

#include "engine/listing_rules.h"
#include "platform/ansi_text.h"
#include "platform/environment_variable.h"
#include "platform/file_path.h"
#include "platform/utf16.h"

namespace {

// The folder whose entries DIR names in a bare listing of folder\pattern.
std::string bareListedFolder(const std::string& folder, const std::string& pattern, const CodePageFacts& facts) {
  return listedFolder(folder, pattern, mayNameFolder(pattern) && folderAt(toWide(folder + '\\' + pattern)), facts);
}

}  // namespace

UniqueHandle startHidden(const std::wstring& commandLine) {
  const std::wstring interpreter = systemCommandInterpreter();
  if (interpreter.empty()) return {};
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
    std::wstring writable = commandLine;  // CreateProcessW may write into it
    started = CreateProcessW(interpreter.c_str(), writable.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                             &startup, &process);
    if (started) break;
  }
  SetErrorMode(previousMode);
  if (!started) return {};
  CloseHandle(process.hThread);
  return UniqueHandle(process.hProcess);
}

void waitForChild(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  // Read as every child's is; the search goes by the lines DIR wrote, which
  // say more than whether it found anything.
  DWORD exitCode = 0;
  GetExitCodeProcess(process, &exitCode);
}

void runHiddenAndWait(const std::wstring& commandLine) {
  const UniqueHandle process = startHidden(commandLine);
  if (process) waitForChild(process.get());
}

std::optional<std::wstring> buildListingCommand(const SearchRequest& request, std::string_view pattern,
                                                const std::wstring& listFile, const CodePageFacts& facts) {
  const std::optional<std::string> head = listingCommandHead(request, pattern, facts);
  if (!head) return std::nullopt;
  const std::optional<std::u16string> command =
      listingCommandLine(toUtf16(toWide(*head)), toUtf16(listFile), isEnvironmentVariable);
  if (!command) return std::nullopt;
  return toSystemWide(*command);
}

std::vector<ListingCommand> listingCommands(const SearchRequest& request, const std::wstring& listFile,
                                            const CodePageFacts& facts) {
  std::vector<ListingCommand> commands;
  // Never an interpreter lying at the root of the current drive.
  if (systemCommandInterpreter().empty()) return commands;
  const std::vector<std::string> patterns = splitPatterns(request.filePatterns);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (!patternSpelled(request, i)) continue;
    const std::string& pattern = patterns[i];
    std::optional<std::wstring> command = buildListingCommand(request, pattern, listFile, facts);
    if (!command) continue;
    const std::string folder =
        request.listingSwitches == BareSwitches ? bareListedFolder(request.folder, pattern, facts) : request.folder;
    commands.push_back({std::move(*command), toUtf16(toWide(folder))});
  }
  return commands;
}

void runListingCommands(const std::vector<ListingCommand>& commands) {
  for (const ListingCommand& command : commands) runHiddenAndWait(command.commandLine);
}

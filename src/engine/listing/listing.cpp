#include "engine/listing/listing.h"

#include <windows.h>

#include <algorithm>

#include "engine/listing/listing_rules.h"
#include "platform/environment_variable.h"
#include "platform/file_path.h"
#include "platform/long_path.h"
#include "platform/utf16.h"

namespace {

// The interpreter is not long-path aware: a path it is given of MAX_PATH
// characters or more, once resolved, is one it cannot open, and Wine's DIR
// then lists the current folder instead.
bool interpreterTakes(const std::u16string& path) {
  const std::optional<std::wstring> full = resolvedPath(toSystemWide(path));
  return full && full->size() < ShortPathLimit;
}

std::wstring folderAsListed(const std::u16string& folder);

// Whether a folder is at `path` as it is spelled, a trailing dot or blank
// included.
bool folderExactlyAt(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(exactFileSystemPath(toSystemWide(path)).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The short form of a folder, which DIR can be given where the folder's own
// spelling would list another; nothing where there is none, or where it
// still has a name ending in a dot.
std::optional<std::u16string> shortFolderOf(const std::u16string& folder) {
  const std::optional<std::wstring> shortForm = shortPathOf(toSystemWide(folder));
  if (!shortForm) return std::nullopt;
  std::u16string shortFolder = normalizeFolder(toUtf16(*shortForm));
  if (hasNameEndingInDot(shortFolder)) return std::nullopt;
  return shortFolder;
}

// What DIR is given for one pattern: a folder and the pattern below it, and
// the folder as the file system spells it, under which the rows are spelled;
// `listed` is the folder whose entries a bare listing names, so spelled.
struct InterpreterFolder {
  std::u16string given;
  std::u16string pattern;
  std::u16string spelled;
  std::u16string listed;
  PatternProblem problem = PatternProblem::None;
};

// The folder as the interpreter can be given it for `pattern`: as it is, or
// through the short form the file system keeps for it, where folder\pattern
// is too long for the interpreter or a name of the folder to be listed
// (the pattern's folder part, or the folder the whole pattern names,
// included) ends in a dot, which DIR drops, listing "x" for "x.".
InterpreterFolder folderForInterpreter(const std::u16string& folder, const std::u16string& pattern) {
  const bool namesFolder = mayNameFolder(pattern) && folderExactlyAt(searchPath(folder, pattern));
  const std::u16string toList = listedFolder(folder, pattern, namesFolder);
  if (hasNameEndingInDot(toList)) {
    const std::size_t separator = pattern.find_last_of(u"\\/");
    const std::u16string below = namesFolder                         ? std::u16string()
                                 : separator == std::u16string::npos ? pattern
                                                                     : pattern.substr(separator + 1);
    const std::optional<std::u16string> shortFolder = shortFolderOf(toList);
    if (!shortFolder) return {{}, {}, {}, {}, PatternProblem::FolderUnspellable};
    if (!interpreterTakes(searchPath(*shortFolder, below))) return {{}, {}, {}, {}, PatternProblem::SearchPathTooLong};
    return {*shortFolder, below, toList, toList};
  }
  if (interpreterTakes(searchPath(folder, pattern))) return {folder, pattern, folder, toList};
  const std::optional<std::u16string> shortFolder = shortFolderOf(folder);
  if (!shortFolder || !interpreterTakes(searchPath(*shortFolder, pattern)))
    return {{}, {}, {}, {}, PatternProblem::SearchPathTooLong};
  return {*shortFolder, pattern, folder, toList};
}

std::u16string resolvedFolder(const std::u16string& folder) {
  const std::optional<std::wstring> full = resolvedPath(folderAsListed(folder));
  return full ? normalizeFolder(toUtf16(*full)) : folder;
}

// The folder as DIR will take it, with a backslash where it names a drive or
// the current drive's root ("C:" alone is the current folder of drive C).
std::wstring folderAsListed(const std::u16string& folder) {
  if (folder.empty() || folder.back() == u':') return toSystemWide(folder) + L'\\';
  // A name alone is relative to the current folder, which is spelled out so
  // that the name itself is kept as typed.
  if (folder.find_first_of(u"\\:") == std::u16string::npos) return L".\\" + toSystemWide(folder);
  return toSystemWide(folder);
}

// Why the folder cannot be listed as it is spelled, as the system says it;
// 0 when it can. Looked at in extended-length form, in which every name is
// taken as spelled: "D:\Work " with its blank names no folder, though the
// plain form would quietly drop the blank.
DWORD folderError(const std::u16string& folder) {
  const std::wstring exact = exactFileSystemPath(folderAsListed(folder));
  const DWORD attributes = GetFileAttributesW(exact.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
  std::wstring entries = exact;
  if (entries.back() != L'\\') entries += L'\\';
  entries += L'*';
  WIN32_FIND_DATAW found;
  const UniqueFindHandle listing(FindFirstFileW(entries.c_str(), &found));
  if (listing) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
}

}  // namespace

UniqueHandle startHidden(const std::wstring& commandLine) {
  const std::wstring interpreter = systemCommandInterpreter();
  if (interpreter.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return {};
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // No "insert a disk" or "cannot open" boxes, for us or for the
  // interpreter; and no error box when the interpreter crashes (a listing of
  // a folder loop), which would hold the search until someone closed it: the
  // crash ends it, and its exit code says so.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
  // Detached, the interpreter has no console, so none is made for it: a
  // console host (Wine's conhost) would pass every line of the redirected
  // listing through itself, which about doubles the listing's time. If it
  // cannot be started detached, it is started as a console program.
  const DWORD attempts[] = {NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, NORMAL_PRIORITY_CLASS};
  BOOL started = FALSE;
  DWORD error = ERROR_SUCCESS;
  for (const DWORD flags : attempts) {
    std::wstring writable = commandLine;  // CreateProcessW may write into it
    started = CreateProcessW(interpreter.c_str(), writable.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                             &startup, &process);
    if (started) break;
    error = GetLastError();
  }
  SetErrorMode(previousMode);
  if (!started) {
    SetLastError(error);
    return {};
  }
  CloseHandle(process.hThread);
  return UniqueHandle(process.hProcess);
}

DWORD waitForChild(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process, &exitCode)) return 0;  // nothing known against it
  return exitCode;
}

void runHiddenAndWait(const std::wstring& commandLine) {
  const UniqueHandle process = startHidden(commandLine);
  if (process) waitForChild(process.get());
}

ListingPlan planListing(const SearchRequest& request, const std::wstring& listFile) {
  ListingPlan plan;
  const std::u16string list = toUtf16(listFile);
  std::size_t index = 0;
  for (const std::u16string& pattern : splitPatterns(request.filePatterns)) {
    const std::size_t patternIndex = index++;
    const InterpreterFolder folder = folderForInterpreter(request.folder, pattern);
    if (folder.problem != PatternProblem::None) {
      const std::size_t limit = folder.problem == PatternProblem::SearchPathTooLong ? ShortPathLimit : 0;
      plan.skipped.push_back({pattern, folder.problem, {}, limit});
      continue;
    }
    ListingCommandText command =
        listingCommandText(folder.given, folder.pattern, request.listingSwitches, list, isEnvironmentVariable);
    if (command.problem != PatternProblem::None) {
      plan.skipped.push_back({pattern, command.problem, std::move(command.variable), 0});
      continue;
    }
    // The rows are spelled under the folder as typed, never under the short
    // form DIR was given.
    ListedFolder listed;
    if (request.listingSwitches == BareSwitches) {
      listed.folder = folder.listed;
    } else {
      // DIR writes the folder it was given from its root, a relative one too.
      listed.givenAs = resolvedFolder(folder.given);
      listed.spelled = folder.given == folder.spelled ? listed.givenAs : folder.spelled;
    }
    plan.commands.push_back({toSystemWide(command.line), std::move(listed), pattern, patternIndex});
  }
  return plan;
}

std::vector<ListingCommand> listingCommands(const SearchRequest& request, const std::wstring& listFile) {
  return planListing(request, listFile).commands;
}

std::vector<SearchRefusal> folderRefusals(const SearchRequest& request) {
  std::vector<SearchRefusal> faults;
  const auto fault = [&](RefusalReason reason) -> SearchRefusal& {
    return faults.emplace_back(reason, request.typedFolder);
  };
  if (hasNoPlainForm(request.folder)) {
    fault(RefusalReason::FolderWithoutPlainForm);
    return faults;
  }
  const bool quote = request.folder.find(u'"') != std::u16string::npos;
  if (quote) fault(RefusalReason::FolderHasDoubleQuote);
  if (std::optional<std::u16string> variable = expandedVariable(request.folder, isEnvironmentVariable))
    fault(RefusalReason::FolderHasVariable).variable = std::move(*variable);
  if (const DWORD error = quote ? ERROR_SUCCESS : folderError(request.folder))
    fault(RefusalReason::FolderUnusable).systemError = error;
  if (!faults.empty()) return faults;
  // The folder is at fault when it leaves no room for a name of one
  // character, or has no spelling that DIR lists as itself; a longer pattern
  // that makes the path too long is at fault itself.
  const PatternProblem problem = folderForInterpreter(request.folder, u"x").problem;
  if (problem == PatternProblem::FolderUnspellable && hasNameEndingInDot(request.folder))
    fault(RefusalReason::FolderUnspellable);
  else if (problem != PatternProblem::None)
    fault(RefusalReason::FolderTooLong).limit = ShortPathLimit;
  return faults;
}

std::vector<SkippedPattern> unlistablePatterns(const SearchRequest& request, bool folderSound) {
  if (folderSound) return planListing(request, std::wstring()).skipped;
  std::vector<SkippedPattern> skipped;
  for (const std::u16string& pattern : splitPatterns(request.filePatterns)) {
    if (pattern.find(u'"') != std::u16string::npos)
      skipped.push_back({pattern, PatternProblem::DoubleQuote, {}, 0});
    else if (std::optional<std::u16string> variable = expandedVariable(pattern, isEnvironmentVariable))
      skipped.push_back({pattern, PatternProblem::Variable, std::move(*variable), 0});
  }
  return skipped;
}

void runListingCommands(const std::vector<ListingCommand>& commands) {
  for (const ListingCommand& command : commands) runHiddenAndWait(command.commandLine);
}

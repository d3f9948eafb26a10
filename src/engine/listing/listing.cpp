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

// The folder as DIR will take it, with a backslash where it names a drive or
// the current drive's root ("C:" alone is the current folder of drive C).
std::wstring folderAsListed(const std::u16string& folder) {
  if (folder.empty() || folder.back() == u':') return toSystemWide(folder) + L'\\';
  // A name alone is relative to the current folder, which is spelled out so
  // that the name itself is kept as typed.
  if (folder.find_first_of(u"\\:") == std::u16string::npos) return L".\\" + toSystemWide(folder);
  return toSystemWide(folder);
}

std::u16string resolvedFolder(const std::u16string& folder) {
  const std::optional<std::wstring> full = resolvedPath(folderAsListed(folder));
  return full ? normalizeFolder(toUtf16(*full)) : folder;
}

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

// What DIR is given for one pattern: a folder, as it is or in its short
// form, and the pattern below it.
struct InterpreterPath {
  std::u16string folder;
  std::u16string pattern;
};

// One pattern's listing in a folder: what DIR is given, where the lines it
// writes belong and what it matches the entries of each folder against; or
// why the pattern cannot be listed there.
struct PatternListing {
  InterpreterPath given;
  ListedFolder rows;
  std::u16string entryPattern;
  PatternProblem problem = PatternProblem::None;
};

PatternListing unlisted(PatternProblem problem) {
  return {.given = {}, .rows = {}, .entryPattern = {}, .problem = problem};
}

// The folder as the interpreter can be given it for `pattern`, and where
// the lines DIR writes belong. DIR is given the folder as it is, or the
// short form the file system keeps for it, where folder\pattern is too long
// for the interpreter or a name of the folder to be listed (the pattern's
// folder part, or the folder the whole pattern names, included) ends in a
// dot, which DIR drops, listing "x" for "x.". The rows are spelled under the
// folder as typed, never under the short form DIR was given.
PatternListing listingIn(const FolderForms& folder, const std::u16string& pattern, bool recursive) {
  const bool namesFolder = mayNameFolder(pattern) && folderExactlyAt(searchPath(folder.plain, pattern));
  const std::u16string toList = listedFolder(folder.plain, pattern, namesFolder);
  const bool dotted =
      folder.dotted || hasNameEndingInDot(namesFolder ? std::u16string_view(pattern) : patternFolderPart(pattern));
  const std::size_t separator = pattern.find_last_of(u"\\/");
  std::u16string entries = namesFolder                         ? std::u16string()
                           : separator == std::u16string::npos ? pattern
                                                               : pattern.substr(separator + 1);
  InterpreterPath given;
  if (dotted) {
    const std::optional<std::u16string> shortFolder = toList == folder.plain ? folder.shortForm : shortFolderOf(toList);
    if (!shortFolder) return unlisted(PatternProblem::FolderUnspellable);
    given = {.folder = *shortFolder, .pattern = entries};
    if (!interpreterTakes(searchPath(given.folder, given.pattern))) return unlisted(PatternProblem::SearchPathTooLong);
  } else if (interpreterTakes(searchPath(folder.plain, pattern))) {
    given = {.folder = folder.plain, .pattern = pattern};
  } else if (folder.shortForm && interpreterTakes(searchPath(*folder.shortForm, pattern))) {
    given = {.folder = *folder.shortForm, .pattern = pattern};
  } else {
    return unlisted(PatternProblem::SearchPathTooLong);
  }
  if (!recursive)
    return {.given = std::move(given),
            .rows = {.folder = toList, .givenAs = {}, .spelled = {}},
            .entryPattern = std::move(entries)};
  // DIR writes the folder it was given from its root, a relative one too.
  std::u16string givenResolved = given.folder == folder.plain ? folder.resolved : resolvedFolder(given.folder);
  ListedFolder rows = recursiveListedFolder(given.folder, std::move(givenResolved), dotted ? toList : folder.plain);
  return {.given = std::move(given), .rows = std::move(rows), .entryPattern = std::move(entries)};
}

// The forms of a folder that its listings need.
FolderForms formsOf(std::u16string typed, const std::u16string& plain) {
  return {.typed = std::move(typed),
          .plain = plain,
          .resolved = resolvedFolder(plain),
          .shortForm = shortFolderOf(plain),
          .dotted = hasNameEndingInDot(plain),
          .error = ERROR_SUCCESS,
          .nameRoom = PatternProblem::None};
}

// A listing's pattern, its place among the request's patterns, and how a
// skipped listing is named: by the pattern, or by the path it would list.
struct Planned {
  const std::u16string& pattern;
  std::size_t patternIndex;
  const std::u16string& named;
};

// The command of a listing, or why it has none.
void addListing(ListingPlan& plan, PatternListing listing, const Planned& planned, std::string_view listingSwitches,
                const std::u16string& listFile) {
  if (listing.problem != PatternProblem::None) {
    const std::size_t limit = listing.problem == PatternProblem::SearchPathTooLong ? ShortPathLimit : 0;
    plan.skipped.push_back({.pattern = planned.named, .problem = listing.problem, .variable = {}, .limit = limit});
    return;
  }
  ListingCommandText command =
      listingCommandText(listing.given.folder, listing.given.pattern, listingSwitches, listFile, isEnvironmentVariable);
  if (command.problem != PatternProblem::None) {
    plan.skipped.push_back(
        {.pattern = planned.named, .problem = command.problem, .variable = std::move(command.variable), .limit = 0});
    return;
  }
  plan.commands.push_back({.commandLine = toSystemWide(command.line),
                           .listedFolder = std::move(listing.rows),
                           .pattern = planned.pattern,
                           .patternIndex = planned.patternIndex,
                           .entryPattern = std::move(listing.entryPattern)});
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

FolderForms folderFormsOf(const SearchRequest& request) {
  FolderForms forms = formsOf(request.typedFolder, request.folder);
  // A form the interpreter lists nothing in, and a folder with a quote, are
  // asked nothing more than their spelling.
  if (hasNoPlainForm(forms.plain) || forms.plain.find(u'"') != std::u16string::npos) return forms;
  forms.error = folderError(forms.plain);
  // The folder is at fault when it leaves no room for a name of one
  // character; a longer pattern that makes the path too long is at fault
  // itself.
  if (forms.error == ERROR_SUCCESS) forms.nameRoom = listingIn(forms, u"x", false).problem;
  return forms;
}

ListingPlan planListing(const SearchRequest& request, const FolderForms& folder, const std::wstring& listFile) {
  ListingPlan plan;
  const std::u16string list = toUtf16(listFile);
  const bool recursive = request.listingSwitches != BareSwitches;
  std::size_t index = 0;
  for (const std::u16string& pattern : splitPatterns(request.filePatterns)) {
    const Planned planned{.pattern = pattern, .patternIndex = index++, .named = pattern};
    addListing(plan, listingIn(folder, pattern, recursive), planned, request.listingSwitches, list);
  }
  return plan;
}

std::vector<ListingCommand> listingCommands(const SearchRequest& request, const std::wstring& listFile) {
  return planListing(request, folderFormsOf(request), listFile).commands;
}

std::vector<SkippedPattern> unlistablePatterns(const SearchRequest& request, const FolderForms& folder,
                                               bool folderSound) {
  if (folderSound) return planListing(request, folder, std::wstring()).skipped;
  std::vector<SkippedPattern> skipped;
  for (const std::u16string& pattern : splitPatterns(request.filePatterns)) {
    if (pattern.find(u'"') != std::u16string::npos)
      skipped.push_back({.pattern = pattern, .problem = PatternProblem::DoubleQuote, .variable = {}, .limit = 0});
    else if (std::optional<std::u16string> variable = expandedVariable(pattern, isEnvironmentVariable))
      skipped.push_back(
          {.pattern = pattern, .problem = PatternProblem::Variable, .variable = std::move(*variable), .limit = 0});
  }
  return skipped;
}

ListingPlan dottedSubfolderListings(const std::vector<std::u16string>& subfolders, const ListingCommand& found,
                                    std::string_view listingSwitches, const std::wstring& listFile) {
  ListingPlan plan;
  const std::u16string list = toUtf16(listFile);
  for (const std::u16string& subfolder : subfolders) {
    const std::u16string path = searchPath(subfolder, found.entryPattern);
    const Planned planned{.pattern = found.pattern, .patternIndex = found.patternIndex, .named = path};
    addListing(plan, listingIn(formsOf(subfolder, subfolder), found.entryPattern, true), planned, listingSwitches,
               list);
  }
  return plan;
}

void runListingCommands(const std::vector<ListingCommand>& commands) {
  for (const ListingCommand& command : commands) runHiddenAndWait(command.commandLine);
}

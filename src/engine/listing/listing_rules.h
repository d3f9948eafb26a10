#pragma once
// How a search request becomes listing commands, and how a list-file line
// becomes a candidate path. Plain UTF-16 text in, text out: no character of
// a name needs a code page on the way to the command interpreter.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing/search_request.h"

// Drops trailing backslashes only: leading ones name a network share or the
// root of the current drive and must stay.
std::u16string normalizeFolder(std::u16string text);

// One pattern per space-separated field. A blank too many (at either end, or
// doubled between two patterns) adds no empty pattern, which would list every
// entry; a text of blanks alone, or none, is one empty pattern. Only the space
// separates: a tab belongs to its pattern.
std::vector<std::u16string> splitPatterns(std::u16string_view filePatterns);

std::string_view listingSwitchesFor(std::int32_t subfolders);

// Whether a variable of that name (as the interpreter spells it, without the
// percent signs) is set in the environment that the interpreter inherits.
using IsVariableDefinedFn = std::function<bool(std::u16string_view name)>;

// The first piece of `text` that the command interpreter, which expands
// variables even inside double quotes, would replace with a variable's
// value: a `%NAME%` or `%NAME:...%` whose NAME is defined, or is one of the
// names the interpreter makes up itself (CD, DATE, RANDOM, ...). Names are
// compared without regard to case, as the interpreter does. A lone percent
// sign, or a pair around a name that nothing defines, changes nothing.
std::optional<std::u16string> expandedVariable(std::u16string_view text, const IsVariableDefinedFn& isDefined);
bool expandsVariable(std::u16string_view text, const IsVariableDefinedFn& isDefined);

// What DIR is asked to list: folder\pattern. An empty folder begins it with
// the backslash of the current drive's root; an empty pattern ends it with
// the backslash of the folder itself.
std::u16string searchPath(std::u16string_view folder, std::u16string_view pattern);

// Why a pattern builds no command.
enum class PatternProblem {
  None,
  DoubleQuote,        // it would end the quoted path early
  Variable,           // the interpreter would put a variable's value into the command
  CommandTooLong,     // no process starts with a command line that long
  SearchPathTooLong,  // folder\pattern is too long for the interpreter, which is not long-path aware
  FolderUnspellable,  // the folder it names has a name ending in a dot, which DIR drops, and no short form
  ListingUnfinished,  // the interpreter ended otherwise than DIR does (a crash, a kill, an error code)
};

struct ListingCommandText {
  std::u16string line;  // empty when `problem` says why there is none
  PatternProblem problem = PatternProblem::None;
  std::u16string variable;  // with PatternProblem::Variable: the piece that would be replaced
};

// The command line that appends DIR's bare listing of folder\pattern to the
// list file: cmd /U /D /V:OFF /C Dir "folder\pattern" <switches> >> "list".
// The folder has been found sound before (no quote, no variable).
ListingCommandText listingCommandText(std::u16string_view folder, std::u16string_view pattern,
                                      std::string_view listingSwitches, std::u16string_view listFile,
                                      const IsVariableDefinedFn& isDefined);

// Whether DIR may take the pattern for a folder to list: only a pattern
// without wildcards can name one.
bool mayNameFolder(std::u16string_view pattern);

// The pattern up to its last path separator, without trailing separators:
// "docs\sub" for "docs\sub\*.txt", empty for "*.txt".
std::u16string_view patternFolderPart(std::u16string_view pattern);

// The folder whose entries a bare listing of folder\pattern names: DIR
// writes bare names relative to the folder it actually listed, which is the
// folder plus the pattern's folder part, or plus the whole pattern when
// `patternNamesFolder` (folder\pattern is a folder, so DIR lists its
// contents).
std::u16string listedFolder(std::u16string_view folder, std::u16string_view pattern, bool patternNamesFolder);

// The candidate that a list-file line names: bare listings give names
// relative to the listed folder, recursive ones full paths. Names stay
// exactly as listed.
std::u16string composeCandidatePath(const SearchRequest& request, std::u16string_view listedFolder,
                                    std::u16string_view line);

// Where one command's lines belong, spelled as the file system spells it.
struct ListedFolder {
  std::u16string folder;  // a bare listing's names join it
  // A recursive listing's paths begin with the folder as DIR was given it
  // (its short form, where DIR could not take it as spelled), which
  // `spelled` replaces. Both empty: the paths stay as DIR wrote them.
  std::u16string givenAs;
  std::u16string spelled;
};

// Where a recursive listing's lines belong when DIR was given `given`, which
// it writes from its root as `givenResolved` (a relative folder too): the
// rows are spelled under `spelled`, the folder as typed, where DIR was given
// another form of it (its short form), and else as DIR writes them, in full.
ListedFolder recursiveListedFolder(std::u16string_view given, std::u16string givenResolved,
                                   std::u16string_view spelled);

// The candidate of a line, spelled under the folder as typed; nothing for a
// recursive listing's line under a subfolder whose name ends in a dot: DIR
// drops that dot and lists the folder of the shorter name in its place.
std::optional<std::u16string> candidatePath(const SearchRequest& request, const ListedFolder& listed,
                                            std::u16string_view line);

// The subfolder whose name ends in a dot that such a passed-over line is
// under, spelled as a candidate would be: the first one below the listed
// folder, as DIR writes it (with its dot). Nothing for any other line.
std::optional<std::u16string> dottedSubfolderOf(const SearchRequest& request, const ListedFolder& listed,
                                                std::u16string_view line);

// Whether a name of `path` ends in a dot ("x." or "x.txt."), which the plain
// form of a path drops; ".", ".." and a drive's "C:." are no such names.
bool hasNameEndingInDot(std::u16string_view path);

// A folder typed in the extended-length or device form, in the plain form
// that names the same folder: "\\?\C:\x" and "\\.\C:\x" are "C:\x",
// "\\?\UNC\server\share\x" is "\\server\share\x". One of no drive
// or share (a volume's GUID name, a device) stays as it is.
std::u16string plainFolderForm(std::u16string folder);

// Whether a folder is still in the extended-length or device form, which
// DIR cannot list ("File not found").
bool hasNoPlainForm(std::u16string_view folder);

// The folder with its "." and ".." names resolved as DIR resolves them, the
// other names as spelled: "C:\a\.\b\.." is "C:\a", "C:\.." is "C:", a
// relative "a\.." is ".".
std::u16string withDotNamesResolved(std::u16string folder);

// The list file's name, which the listing of a folder above it names too.
inline constexpr std::u16string_view ListFileName = u"kestrune_dir.txt";

// Whether the last name of `path` is the list file's, letters in either case.
bool hasListFileName(std::u16string_view path);

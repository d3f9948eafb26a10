#pragma once
// How a search request becomes listing commands, and how a list-file line
// becomes a candidate path. Plain text in, text out.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search_request.h"
#include "platform/code_page_facts.h"

// Drops trailing backslashes only: leading ones name a network share or the
// root of the current drive and must stay. A last byte 0x5C that is the
// second byte of a double-byte character is no backslash and stays.
std::string normalizeFolder(std::string text, const CodePageFacts& facts);

// One pattern per space-separated field. A blank too many (at either end, or
// doubled between two patterns) adds no empty pattern, which would list every
// entry; a text of blanks alone, or none, is one empty pattern. Only the space
// separates: a tab belongs to its pattern.
std::vector<std::string> splitPatterns(std::string_view filePatterns);

// The same fields as views into `filePatterns`, so that each one's place in
// the text is known.
std::vector<std::string_view> patternFields(std::string_view filePatterns);

std::string_view listingSwitchesFor(std::int32_t subfolders);

// Whether a variable of that name (as the interpreter spells it, without the
// percent signs) is set in the environment that the interpreter inherits.
using IsVariableDefinedFn = std::function<bool(std::u16string_view name)>;

// Whether the command interpreter, which expands variables even inside
// double quotes, would put a variable's value into `text`: a `%NAME%` or
// `%NAME:...%` whose NAME is defined, or is one of the names the
// interpreter makes up itself (CD, DATE, RANDOM, ...). Names are compared
// without regard to case, as the interpreter does. A lone percent sign, or a
// pair around a name that nothing defines, changes nothing.
bool expandsVariable(std::u16string_view text, const IsVariableDefinedFn& isDefined);

// The command that appends DIR's bare listing for one pattern to the list
// file, up to the list file's path: "cmd /U /D /V:OFF /C Dir "folder\pattern"
// <switches> >> ". Nothing when a double quote would break out of the quoted
// path, or the folder holds a character that the code page could not spell.
std::optional<std::string> listingCommandHead(const SearchRequest& request, std::string_view pattern,
                                              const CodePageFacts& facts);

// The whole command line: the head, in UTF-16, and the list file's path in
// quotes. Nothing when the path holds a quote, the interpreter would replace
// part of the command with a variable's value, or no process could be
// started with a command line that long.
std::optional<std::u16string> listingCommandLine(std::u16string_view head, std::u16string_view listFile,
                                                 const IsVariableDefinedFn& isDefined);

// Whether DIR may take the pattern for a folder to list: only a pattern
// without wildcards can name one.
bool mayNameFolder(std::string_view pattern);

// The pattern up to its last path separator, without trailing separators:
// "docs\sub" for "docs\sub\*.txt", empty for "*.txt".
std::string_view patternFolderPart(std::string_view pattern, const CodePageFacts& facts);

// The folder whose entries a bare listing of folder\pattern names: DIR
// writes bare names relative to the folder it actually listed, which is the
// folder plus the pattern's folder part, or plus the whole pattern when
// `patternNamesFolder` (folder\pattern is a folder, so DIR lists its
// contents).
std::string listedFolder(std::string_view folder, std::string_view pattern, bool patternNamesFolder,
                         const CodePageFacts& facts);

// The candidate that a list-file line names: bare listings give names
// relative to the listed folder, recursive ones full paths. Names stay
// exactly as listed.
std::u16string composeCandidatePath(const SearchRequest& request, std::u16string_view listedFolder,
                                    std::u16string_view line);

// The list file's name, which the listing of a folder above it names too.
inline constexpr std::u16string_view ListFileName = u"kestrune_dir.txt";

// Whether the last name of `path` is the list file's, letters in either case.
bool hasListFileName(std::u16string_view path);

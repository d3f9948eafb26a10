#pragma once
// Paths handed to the file functions, and where the program's own files live.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The wide form of an 8-bit path, in extended-length form when it is too long
// for the plain one, so that no path is ever used cut short.
std::wstring fileSystemPath(std::string_view ansiPath);
// The same for a wide path.
std::wstring fileSystemPath(std::wstring path);

// The path through which a listed file is opened: its extended-length form,
// in which the file system takes every name as it is spelled. The plain form
// drops trailing blanks and dots, so "report.txt " would open "report.txt".
// A folder part with "..", "." or forward slashes is resolved first; the
// last name is kept as listed.
std::wstring exactFileSystemPath(const std::wstring& path);

// The short (8.3) form of a path, in plain form, or nothing where the file
// system has none.
std::optional<std::wstring> shortPathOf(const std::wstring& path);

// The full path that the file functions would resolve `path` to, or nothing
// when it cannot be resolved.
std::optional<std::wstring> resolvedPath(const std::wstring& path);

// The folder the per-user application data lives in (%LOCALAPPDATA%), and
// the temporary folder, each with a trailing backslash; empty when unknown.
std::wstring localAppDataFolder();
std::wstring temporaryFolder();

// The program's own per-user folder, "%LOCALAPPDATA%\Kestrune\", made when
// it is first needed; empty when %LOCALAPPDATA% is unknown.
std::wstring ownLocalAppDataFolder();

// The folder of the running executable, with its trailing backslash.
std::wstring executableFolder();

// The Windows folder, with its trailing backslash; empty when unknown.
std::wstring windowsFolder();

// The command interpreter in the system folder, never one lying elsewhere;
// empty when the system folder cannot be had.
std::wstring systemCommandInterpreter();

// Whether anything (a file or a folder) is at `path`, and whether a folder is.
bool anythingAt(const std::wstring& path);
bool folderAt(const std::wstring& path);

// The size of the file at `path`, or nothing when no file is there: none at
// all, a folder, or one being deleted that can no longer be opened.
std::optional<std::uint64_t> fileSizeAt(const std::wstring& path);

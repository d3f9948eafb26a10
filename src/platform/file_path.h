#pragma once
// Paths handed to the file functions, and where the program's own files live.
#include <string>
#include <string_view>

// The wide form of an 8-bit path, in extended-length form when it is too long
// for the plain one, so that no path is ever used cut short.
std::wstring fileSystemPath(std::string_view ansiPath);

// The folder the per-user application data lives in (%LOCALAPPDATA%), and
// the temporary folder, each with a trailing backslash; empty when unknown.
std::wstring localAppDataFolder();
std::wstring temporaryFolder();

// The folder of the running executable, with its trailing backslash.
std::wstring executableFolder();

// The command interpreter in the system folder, never one lying elsewhere;
// empty when the system folder cannot be had.
std::wstring systemCommandInterpreter();
